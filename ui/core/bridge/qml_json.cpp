/*
 * Converts stored JSON to the variants QML reads and back, recursing through arrays and objects.
 * The way back also accepts script values and normalises numbers, so that a count which went out
 * as a double returns as an integer.
 */
#include "qml_json.h"

#include <QJSValue>
#include <QVariantList>
#include <QVariantMap>

namespace lunobe {

QVariant toVariant(const Json& v) {
  switch (v.type()) {
    case Json::value_t::boolean:
      return v.get<bool>();
    case Json::value_t::number_integer:
      // Integers go out as doubles, the number type of QML's JavaScript; they are exact up to
      // 2^53.
      return QVariant::fromValue<double>(static_cast<double>(v.get<int64_t>()));
    case Json::value_t::number_unsigned:
      return QVariant::fromValue<double>(static_cast<double>(v.get<uint64_t>()));
    case Json::value_t::number_float:
      return v.get<double>();
    case Json::value_t::string:
      return QString::fromStdString(v.get<std::string>());
    case Json::value_t::array: {
      QVariantList l;
      l.reserve(static_cast<qsizetype>(v.size()));
      for (const auto& e : v) l.append(toVariant(e));
      return l;
    }
    case Json::value_t::object: {
      QVariantMap m;
      for (auto it = v.begin(); it != v.end(); ++it) m.insert(QString::fromStdString(it.key()), toVariant(*it));
      return m;
    }
    default:
      // JSON null, and any type not listed above, becomes a null variant.
      return QVariant::fromValue(nullptr);
  }
}

Json fromVariant(const QVariant& in) {
  QVariant v = in;
  // A script object or array may arrive wrapped in a QJSValue; unwrapped first, it reaches the map
  // and list cases below.
  if (v.userType() == qMetaTypeId<QJSValue>()) v = v.value<QJSValue>().toVariant();
  switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
      return nullptr;
    case QMetaType::Bool:
      return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
      // For example 3.0 becomes 3, while 2.5 stays a double. The 9e15 limit lies just under 2^53,
      // beyond which doubles no longer hold every whole number.
      double d = v.toDouble();
      // Whole numbers stay integers so ids and counts keep their exact form.
      if (d == static_cast<double>(static_cast<int64_t>(d)) && std::abs(d) < 9e15) return static_cast<int64_t>(d);
      return d;
    }
    case QMetaType::QString:
      return v.toString().toStdString();
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
      Json a = Json::array();
      for (const QVariant& e : v.toList()) a.push_back(fromVariant(e));
      return a;
    }
    case QMetaType::QVariantMap: {
      Json o = Json::object();
      const QVariantMap m = v.toMap();
      for (auto it = m.begin(); it != m.end(); ++it) o[it.key().toStdString()] = fromVariant(it.value());
      return o;
    }
    default:
      // Other types that have a text form, such as QUrl, are stored as that text; the rest become
      // null.
      if (v.canConvert<QString>()) return v.toString().toStdString();
      return nullptr;
  }
}

}  // namespace lunobe
