/*
 * Turns the caller's loosely typed field maps into uniform ones and keeps the edited text apart
 * from them, in a map keyed by field name. setFields replaces the declarations, begin loads their
 * initial values, and setValue changes the working text from then on. Visibility, validation and
 * the submitted result are worked out from that text on each call, so nothing cached can go stale.
 * validate and collect both read through controlValue, so the value that is checked is the value
 * handed over.
 */
#include "form_model.h"

#include <QRegularExpression>

namespace lunobe {

namespace {

QString text(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  return v.toString();
}

QVariantMap normalize(const QVariant& raw) {
  const QVariantMap in = raw.toMap();
  QVariantMap f;
  f[QStringLiteral("name")] = text(in.value(QStringLiteral("name")));
  f[QStringLiteral("label")] = text(in.value(QStringLiteral("label")));
  QString type = text(in.value(QStringLiteral("type")));
  f[QStringLiteral("type")] = type.isEmpty() ? QStringLiteral("text") : type;
  f[QStringLiteral("value")] = text(in.value(QStringLiteral("value")));
  f[QStringLiteral("placeholder")] = text(in.value(QStringLiteral("placeholder")));
  f[QStringLiteral("required")] = in.value(QStringLiteral("required")).toBool();
  QVariantList options;
  for (const QVariant& o : in.value(QStringLiteral("options")).toList()) {
    const QVariantMap om = o.toMap();
    options.append(QVariantMap{{QStringLiteral("value"), text(om.value(QStringLiteral("value")))},
                               {QStringLiteral("label"), text(om.value(QStringLiteral("label")))}});
  }
  f[QStringLiteral("options")] = options;
  const QVariant when = in.value(QStringLiteral("visibleWhen"));
  // Added only when the caller gave a condition, because isShown takes a missing key to mean the
  // field is shown unconditionally.
  if (when.isValid() && !when.isNull()) {
    const QVariantMap wm = when.toMap();
    f[QStringLiteral("visibleWhen")] =
        QVariantMap{{QStringLiteral("name"), text(wm.value(QStringLiteral("name")))},
                    {QStringLiteral("value"), text(wm.value(QStringLiteral("value")))}};
  }
  return f;
}

// What a browser's date and time inputs report: their value only once it is
// complete, empty text otherwise.
bool completeForType(const QString& type, const QString& value) {
  // Only the digit pattern is tested: "2024-05-01" counts as a complete date, while "2024-5-1"
  // does not and is reported as empty.
  static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
  static const QRegularExpression time(QStringLiteral("^\\d{2}:\\d{2}$"));
  static const QRegularExpression dateTime(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}$"));
  if (type == QLatin1String("date")) return date.match(value).hasMatch();
  if (type == QLatin1String("time")) return time.match(value).hasMatch();
  if (type == QLatin1String("datetime-local")) return dateTime.match(value).hasMatch();
  return true;
}

}  // namespace

void FormModel::setFields(const QVariantList& fields) {
  fields_ = fields;
  maps_.clear();
  normalized_.clear();
  for (const QVariant& f : fields) {
    maps_.append(normalize(f));
    normalized_.append(maps_.back());
  }
  if (begun_) {
    // Fields that appear while open start from their own initial value;
    // the ones already edited keep what they hold.
    for (const QVariantMap& f : maps_) {
      const QString name = f.value(QStringLiteral("name")).toString();
      // Entries of fields no longer listed stay until the next begin, so a field that is dropped
      // and then returns finds its last text again.
      if (!values_.contains(name)) values_[name] = f.value(QStringLiteral("value"));
    }
  }
  emit fieldsChanged();
  // Emitted even when no value changed, because shownNames notifies through this signal and also
  // depends on the field list.
  emit valuesChanged();
}

void FormModel::begin() {
  values_.clear();
  for (const QVariantMap& f : maps_) {
    values_[f.value(QStringLiteral("name")).toString()] = f.value(QStringLiteral("value"));
  }
  // From here on setFields adds values for new names itself; before the first begin it leaves the
  // working values alone.
  begun_ = true;
  setInvalid({});
  emit valuesChanged();
}

void FormModel::setValue(const QString& name, const QString& text) {
  // Comes before the equality check, so setting the same text again still clears the mark.
  if (name == invalid_) setInvalid({});
  // A name without an entry reads as empty text, so contains is needed for a first empty value to
  // be stored and announced.
  if (values_.contains(name) && values_.value(name).toString() == text) return;
  values_[name] = text;
  emit valuesChanged();
}

QString FormModel::value(const QString& name) const { return values_.value(name).toString(); }

// The pointer leads into maps_ and is valid only until the next setFields. With duplicate names
// the first field is found.
const QVariantMap* FormModel::fieldNamed(const QString& name) const {
  for (const QVariantMap& f : maps_)
    if (f.value(QStringLiteral("name")).toString() == name) return &f;
  return nullptr;
}

// An unknown name counts as hidden. A condition holds when the other field's working text equals
// the wanted text exactly: with {name: "kind", value: "other"} the field shows while value("kind")
// is "other".
bool FormModel::isShown(const QString& name) const {
  const QVariantMap* f = fieldNamed(name);
  if (!f) return false;
  auto it = f->constFind(QStringLiteral("visibleWhen"));
  if (it == f->constEnd()) return true;
  const QVariantMap when = it->toMap();
  return value(when.value(QStringLiteral("name")).toString()) ==
         when.value(QStringLiteral("value")).toString();
}

QStringList FormModel::shownNames() const {
  QStringList names;
  for (const QVariantMap& f : maps_) {
    const QString name = f.value(QStringLiteral("name")).toString();
    if (isShown(name)) names << name;
  }
  return names;
}

// value(0) gives empty text when no field is shown, where plain indexing would be out of range.
QString FormModel::firstShownField() const { return shownNames().value(0); }

int FormModel::optionIndex(const QString& name) const {
  const QVariantMap* f = fieldNamed(name);
  if (!f) return -1;
  const QVariantList options = f->value(QStringLiteral("options")).toList();
  if (options.isEmpty()) return -1;
  const QString current = value(name);
  for (int i = 0; i < options.size(); ++i)
    if (options[i].toMap().value(QStringLiteral("value")).toString() == current) return i;
  return 0;
}

QString FormModel::controlValue(const QVariantMap& f) const {
  const QString name = f.value(QStringLiteral("name")).toString();
  const QString type = f.value(QStringLiteral("type")).toString();
  // A choice reports the option it displays, not the stored text: with options "a" and "b" and the
  // working text "c", optionIndex gives 0 and the result is "a".
  if (type == QLatin1String("select")) {
    const int i = optionIndex(name);
    return i < 0 ? QString()
                 : f.value(QStringLiteral("options"))
                       .toList()[i]
                       .toMap()
                       .value(QStringLiteral("value"))
                       .toString();
  }
  const QString v = value(name);
  // A half-typed date such as "2024-05" becomes empty here, so a required date field blocks the
  // submit until it is complete.
  return completeForType(type, v) ? v : QString();
}

// Stops at the first failing field in declared order, so one field at most is marked at a time.
bool FormModel::validate() {
  for (const QVariantMap& f : maps_) {
    const QString name = f.value(QStringLiteral("name")).toString();
    if (!f.value(QStringLiteral("required")).toBool() || !isShown(name)) continue;
    // Choices never block a submit, not even one without options, whose control value is empty.
    if (f.value(QStringLiteral("type")).toString() == QLatin1String("select")) continue;
    if (controlValue(f).isEmpty()) {
      setInvalid(name);
      return false;
    }
  }
  setInvalid({});
  return true;
}

QVariantMap FormModel::collect() const {
  QVariantMap out;
  for (const QVariantMap& f : maps_) {
    const QString name = f.value(QStringLiteral("name")).toString();
    // Hidden fields are left out altogether, so a receiver can tell "not shown" from "shown but
    // empty".
    if (isShown(name)) out[name] = controlValue(f);
  }
  return out;
}

void FormModel::setInvalid(const QString& name) {
  if (invalid_ == name) return;
  invalid_ = name;
  emit invalidFieldChanged();
}

}  // namespace lunobe
