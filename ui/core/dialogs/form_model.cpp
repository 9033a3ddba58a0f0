/*
 * Keeps the edited text of a form apart from its field descriptions and derives from the two what
 * is shown, what is invalid and what is submitted. setFields() installs the descriptions and
 * begin() loads their initial values; edits then go through setValue(), which stores the text and
 * lets valuesEdited() tell the views about changed rows. Text is kept as typed, even when
 * incomplete, and is turned into a control's value when validate() or collect() asks. Values are
 * keyed by field name, so visibility conditions and the invalid mark refer to names, not rows.
 */
#include "form_model.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace lunobe {

namespace {

QString text(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  return v.toString();
}

// Read in both directions, by name and by kind. A kind without an entry here would be named
// "text", and its name would be read as a text input.
constexpr std::array<std::pair<FieldKind, const char*>, 6> kKindNames{{
    {FieldKind::Text, "text"},
    {FieldKind::TextArea, "textarea"},
    {FieldKind::Select, "select"},
    {FieldKind::Date, "date"},
    {FieldKind::Time, "time"},
    {FieldKind::DateTime, "datetime-local"},
}};

FormField fieldOfMap(const QVariant& raw) {
  const QVariantMap in = raw.toMap();
  FormField f;
  f.name = text(in.value(QStringLiteral("name")));
  f.label = text(in.value(QStringLiteral("label")));
  f.kind = fieldKindNamed(text(in.value(QStringLiteral("type"))));
  f.value = text(in.value(QStringLiteral("value")));
  f.placeholder = text(in.value(QStringLiteral("placeholder")));
  f.required = in.value(QStringLiteral("required")).toBool();
  for (const QVariant& o : in.value(QStringLiteral("options")).toList()) {
    const QVariantMap om = o.toMap();
    f.options.append({text(om.value(QStringLiteral("value"))), text(om.value(QStringLiteral("label")))});
  }
  // Without a condition visibleWhenName stays empty, which shownAt() takes as always shown.
  const QVariant when = in.value(QStringLiteral("visibleWhen"));
  if (when.isValid() && !when.isNull()) {
    const QVariantMap wm = when.toMap();
    f.visibleWhenName = text(wm.value(QStringLiteral("name")));
    f.visibleWhenValue = text(wm.value(QStringLiteral("value")));
  }
  return f;
}

// Checks the bounds before indexing, and leaves `*out` untouched on failure.
bool twoDigits(const QString& s, int from, int* out) {
  if (from + 2 > s.size() || !s[from].isDigit() || !s[from + 1].isDigit()) return false;
  *out = s[from].digitValue() * 10 + s[from + 1].digitValue();
  return true;
}

// "YYYY-MM-DD" naming a real day.
bool isDate(const QString& s) {
  if (s.size() != 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-')) return false;
  int hi, lo, m, d;
  if (!twoDigits(s, 0, &hi) || !twoDigits(s, 2, &lo) || !twoDigits(s, 5, &m) || !twoDigits(s, 8, &d)) return false;
  // The year is put together from two pairs: "2025" gives 20 * 100 + 25. QDate then rejects days
  // that do not exist, such as 2025-02-30.
  return QDate(hi * 100 + lo, m, d).isValid();
}

// "HH:MM" on a 24-hour clock.
bool isTime(const QString& s) {
  int h, m;
  return s.size() == 5 && s[2] == QLatin1Char(':') && twoDigits(s, 0, &h) && twoDigits(s, 3, &m) && h < 24 && m < 60;
}

}  // namespace

FieldKind fieldKindNamed(const QString& name) {
  for (const auto& [kind, n] : kKindNames)
    if (name == QLatin1String(n)) return kind;
  return FieldKind::Text;
}

QString fieldKindName(FieldKind kind) {
  for (const auto& [k, n] : kKindNames)
    if (k == kind) return QString::fromLatin1(n);
  return QStringLiteral("text");
}

// The rules are static, so the returned reference stays valid. A null `accepted` means any text is
// taken, and validatorFor() then makes no validator.
const FieldKindRules& rulesOf(FieldKind kind) {
  static const FieldKindRules text{QString(), 32767, nullptr};
  static const FieldKindRules date{QStringLiteral("YYYY-MM-DD"), 10, "[0-9-]*"};
  static const FieldKindRules time{QStringLiteral("HH:MM"), 5, "[0-9:]*"};
  static const FieldKindRules dateTime{QStringLiteral("YYYY-MM-DD HH:MM"), 16, "[0-9T: -]*"};
  switch (kind) {
    case FieldKind::Date:
      return date;
    case FieldKind::Time:
      return time;
    case FieldKind::DateTime:
      return dateTime;
    default:
      return text;
  }
}

QString controlValueOf(FieldKind kind, const QString& t) {
  switch (kind) {
    case FieldKind::Date:
      return isDate(t) ? t : QString();
    case FieldKind::Time:
      return isTime(t) ? t : QString();
    case FieldKind::DateTime: {
      // Sixteen characters are ten for the day, one separator and five for the time. "2025-05-12
      // 09:30" passes and is returned with a "T" at index 10, while "2025-05-12 9:30" has fifteen
      // and gives empty text.
      if (t.size() != 16 || (t[10] != QLatin1Char('T') && t[10] != QLatin1Char(' '))) return {};
      if (!isDate(t.left(10)) || !isTime(t.mid(11))) return {};
      QString out = t;
      out[10] = QLatin1Char('T');
      return out;
    }
    default:
      return t;
  }
}

QString displayTextOf(FieldKind kind, const QString& value) {
  // Does not check the digits: text of another length, or without the "T", is shown unchanged.
  // controlValueOf() puts the "T" back.
  if (kind != FieldKind::DateTime || value.size() != 16 || value[10] != QLatin1Char('T')) return value;
  QString out = value;
  out[10] = QLatin1Char(' ');
  return out;
}

FieldValidator::FieldValidator(FieldKind kind, QObject* parent) : QValidator(parent), kind_(kind) {}

QValidator::State FieldValidator::validate(QString& input, int&) const {
  const char* accepted = rulesOf(kind_).accepted;
  if (!accepted) return Acceptable;
  // Patterns are compiled once per kind and shared by all validators. The table has no lock, so
  // validation has to stay on one thread.
  static QHash<FieldKind, QRegularExpression> patterns;
  auto it = patterns.find(kind_);
  if (it == patterns.end())
    it = patterns.insert(kind_, QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(accepted))));
  // Judges characters, not completeness: "2025-0" is acceptable while typing, though
  // controlValueOf() gives empty text for it. The anchoring matters, as an unanchored "*" pattern
  // would match an empty stretch of any input.
  return it->match(input).hasMatch() ? Acceptable : Invalid;
}

FormModel::FormModel(QObject* parent) : QAbstractListModel(parent) {}

int FormModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(fields_.size()); }

QHash<int, QByteArray> FormModel::roleNames() const {
  return {{NameRole, "name"},
          {LabelRole, "label"},
          {KindRole, "kind"},
          {ValueRole, "value"},
          {PlaceholderRole, "placeholder"},
          {MaxLengthRole, "maxLength"},
          {ValidatorRole, "validator"},
          {RequiredRole, "isRequired"},
          {OptionLabelsRole, "optionLabels"},
          {OptionIndexRole, "optionIndex"},
          {ShownRole, "shown"},
          {InvalidRole, "invalid"}};
}

QVariant FormModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const FormField& f = fields_[index.row()];
  switch (role) {
    case NameRole:
      return f.name;
    case LabelRole:
      return f.label;
    case KindRole:
      return fieldKindName(f.kind);
    case ValueRole:
      return values_.value(f.name);
    case PlaceholderRole:
      return f.placeholder.isEmpty() ? rulesOf(f.kind).hint : f.placeholder;
    case MaxLengthRole:
      return rulesOf(f.kind).maxLength;
    case ValidatorRole:
      // Handed over as a QObject pointer, null for the kinds that take any text.
      return QVariant::fromValue<QObject*>(validatorFor(f.kind));
    case RequiredRole:
      return f.required;
    case OptionLabelsRole: {
      QStringList labels;
      for (const FormOption& o : f.options) labels << o.label;
      return labels;
    }
    case OptionIndexRole:
      return optionIndex(f.name);
    case ShownRole:
      return shownAt(index.row());
    case InvalidRole:
      // An empty invalid_ means no field is marked, so a field without a name must not compare
      // equal to it.
      return !f.name.isEmpty() && f.name == invalid_;
    default:
      return {};
  }
}

QValidator* FormModel::validatorFor(FieldKind kind) const {
  if (!rulesOf(kind).accepted) return nullptr;
  // The kind's enum value is the index, so the array needs as many places as FieldKind has
  // entries.
  auto& v = validators_[size_t(kind)];
  // The model becomes the parent and deletes the validator; that needs a non-const pointer, hence
  // the cast in this const method.
  if (!v) v = new FieldValidator(kind, const_cast<FormModel*>(this));
  return v;
}

void FormModel::setFields(const QList<FormField>& fields) {
  beginResetModel();
  fields_ = fields;
  if (begun_) {
    // Fields that appear while open start from their own initial value;
    // the ones already edited keep what they hold.
    for (const FormField& f : fields_)
      if (!values_.contains(f.name)) values_.insert(f.name, displayTextOf(f.kind, f.value));
  }
  // Rebuilt after the values, because shownAt() reads them. shown_ must keep one entry per field,
  // as valuesEdited() indexes it by row.
  shown_.clear();
  for (int i = 0; i < fields_.size(); ++i) shown_ << shownAt(i);
  endResetModel();
  emit fieldsChanged();
  emit valuesChanged();
}

void FormModel::setFieldMaps(const QVariantList& maps) {
  maps_ = maps;
  QList<FormField> fields;
  for (const QVariant& m : maps) fields << fieldOfMap(m);
  setFields(fields);
}

void FormModel::begin() {
  beginResetModel();
  // Drops all earlier edits, including text left from fields that are no longer in the form.
  values_.clear();
  for (const FormField& f : fields_) values_.insert(f.name, displayTextOf(f.kind, f.value));
  begun_ = true;
  invalid_.clear();
  shown_.clear();
  for (int i = 0; i < fields_.size(); ++i) shown_ << shownAt(i);
  endResetModel();
  emit invalidFieldChanged();
  emit valuesChanged();
}

void FormModel::setValue(const QString& name, const QString& t) {
  const int row = rowNamed(name);
  // Worked out before anything changes, since setInvalid() overwrites invalid_.
  const bool clearsInvalid = !name.isEmpty() && name == invalid_;
  // Setting the same text again sends no value signals but still clears the invalid mark.
  if (values_.contains(name) && values_.value(name) == t) {
    if (clearsInvalid) setInvalid({});
    return;
  }
  // A name without a field is stored too: row is then -1, yet a visibility condition may refer to
  // that name.
  values_.insert(name, t);
  if (clearsInvalid) setInvalid({});
  valuesEdited(row);
}

void FormModel::pick(const QString& name, int index) {
  const int row = rowNamed(name);
  // An unknown name gives row -1; it has to be ruled out before fields_ is indexed.
  if (row < 0 || index < 0 || index >= fields_[row].options.size()) return;
  setValue(name, fields_[row].options[index].value);
}

void FormModel::valuesEdited(int editedRow) {
  if (editedRow >= 0) {
    const QModelIndex i = index(editedRow);
    emit dataChanged(i, i, {ValueRole, OptionIndexRole});
  }
  // A choice may show or hide the fields that depend on it.
  for (int r = 0; r < fields_.size(); ++r) {
    // Compares with the state the views last heard, so rows that stay as they were send nothing.
    // One pass is enough: a condition looks at the other field's text, not at whether that field
    // is shown.
    const bool now = shownAt(r);
    if (now == shown_[r]) continue;
    shown_[r] = now;
    const QModelIndex i = index(r);
    emit dataChanged(i, i, {ShownRole});
  }
  emit valuesChanged();
}

QString FormModel::value(const QString& name) const { return values_.value(name); }

int FormModel::rowNamed(const QString& name) const {
  // With duplicate names the first row wins.
  for (int i = 0; i < fields_.size(); ++i)
    if (fields_[i].name == name) return i;
  return -1;
}

bool FormModel::shownAt(int row) const {
  const FormField& f = fields_[row];
  if (f.visibleWhenName.isEmpty()) return true;
  // A name with no stored value reads as empty text, so a condition on an empty value holds for
  // it.
  return value(f.visibleWhenName) == f.visibleWhenValue;
}

bool FormModel::isShown(const QString& name) const {
  const int row = rowNamed(name);
  return row >= 0 && shownAt(row);
}

QStringList FormModel::shownNames() const {
  QStringList names;
  for (int i = 0; i < fields_.size(); ++i)
    if (shownAt(i)) names << fields_[i].name;
  return names;
}

// value(0) gives an empty string when no field is shown.
QString FormModel::firstShownField() const { return shownNames().value(0); }

int FormModel::optionIndex(const QString& name) const {
  const int row = rowNamed(name);
  if (row < 0 || fields_[row].options.isEmpty()) return -1;
  const QString current = value(name);
  const auto& options = fields_[row].options;
  for (int i = 0; i < options.size(); ++i)
    if (options[i].value == current) return i;
  // A value that matches no option falls back to the first one, so a list with options always has
  // a choice.
  return 0;
}

QString FormModel::controlValue(int row) const {
  const FormField& f = fields_[row];
  if (f.kind == FieldKind::Select) {
    // Reports the option the list shows, not the stored text. With options "a" and "b" and no
    // stored value, the row shows and submits "a".
    const int i = optionIndex(f.name);
    return i < 0 ? QString() : f.options[i].value;
  }
  return controlValueOf(f.kind, value(f.name));
}

bool FormModel::validate() {
  for (int r = 0; r < fields_.size(); ++r) {
    const FormField& f = fields_[r];
    // Choice lists are skipped, as one with options always reports a choice. Hidden fields are
    // skipped because collect() leaves them out as well.
    if (!f.required || f.kind == FieldKind::Select || !shownAt(r)) continue;
    // Tests the control's value, so a half-typed date such as "2025-05" counts as empty and blocks
    // the submit. The first such row is marked and the check stops there.
    if (controlValue(r).isEmpty()) {
      setInvalid(f.name);
      return false;
    }
  }
  setInvalid({});
  return true;
}

QVariantMap FormModel::collect() const {
  QVariantMap out;
  for (int r = 0; r < fields_.size(); ++r)
    if (shownAt(r)) out[fields_[r].name] = controlValue(r);
  return out;
}

void FormModel::setInvalid(const QString& name) {
  if (invalid_ == name) return;
  // The old row is looked up before invalid_ changes, so that both the row losing the mark and the
  // one gaining it are redrawn.
  const int before = rowNamed(invalid_);
  invalid_ = name;
  for (int r : {before, rowNamed(name)})
    if (r >= 0) emit dataChanged(index(r), index(r), {InvalidRole});
  emit invalidFieldChanged();
}

}  // namespace lunobe
