#pragma once
// The working state of one open form dialog: its fields as typed
// descriptions, the text of every field as edited so far, which fields are
// shown, and what a submit hands over. Every rule of a field's kind (hint,
// length, the characters it takes, when its text is a complete value) lives
// here; the dialog's QML only draws the rows of this model.
//
// Whoever opens a dialog fills its form at that moment (setFields, then
// begin), so what the dialog shows never depends on the order in which a
// view's bindings update.
#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QValidator>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace lunobe {

enum class FieldKind { Text, TextArea, Select, Date, Time, DateTime };

// The kind's name as dialogs declare it ("text", "textarea", "select",
// "date", "time", "datetime-local"); an unknown name is a text input.
FieldKind fieldKindNamed(const QString& name);
QString fieldKindName(FieldKind kind);

struct FormOption {
  QString value;
  QString label;
};

// One field of a dialog, in display order.
struct FormField {
  QString name = {};  // key of the submitted value
  QString label = {};
  FieldKind kind = FieldKind::Text;
  QString value = {};  // initial text
  QString placeholder = {};
  bool required = false;
  QList<FormOption> options = {};  // Select only
  // Shown only while the working value of `visibleWhenName` is `visibleWhenValue`.
  QString visibleWhenName = {};
  QString visibleWhenValue = {};
};

// The rules of a kind of field.
struct FieldKindRules {
  QString hint;          // placeholder when the field has none
  int maxLength;         // characters a single-line input takes
  const char* accepted;  // pattern of the characters it takes while typing
};
const FieldKindRules& rulesOf(FieldKind kind);

// The value a field's control reports for the typed text, as a browser's
// input of that kind does: a date "YYYY-MM-DD", a time "HH:MM", a local
// date-time "YYYY-MM-DDTHH:MM" (a space may stand for the "T"), each only
// once complete and real, otherwise empty text. Other kinds report the text.
QString controlValueOf(FieldKind kind, const QString& text);
// The text an input shows for a stored value: a local date-time with a space
// for the "T", so nobody has to type one; everything else as it is.
QString displayTextOf(FieldKind kind, const QString& value);

// Accepts what a kind of input may hold while the user types.
class FieldValidator : public QValidator {
 public:
  FieldValidator(FieldKind kind, QObject* parent);
  State validate(QString& input, int& pos) const override;

 private:
  FieldKind kind_;
};

class FormModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  // Fields declared in QML as maps: name, label, type, value, placeholder,
  // required, options [{value, label}], visibleWhen {name, value}.
  Q_PROPERTY(QVariantList fields READ fieldMaps WRITE setFieldMaps NOTIFY fieldsChanged)
  Q_PROPERTY(int count READ count NOTIFY fieldsChanged)
  // The names of the fields shown now, in order.
  Q_PROPERTY(QStringList shownNames READ shownNames NOTIFY valuesChanged)
  // The shown required field that blocked the last submit; cleared by its next edit.
  Q_PROPERTY(QString invalidField READ invalidField NOTIFY invalidFieldChanged)

 public:
  // The rows' fields, named once.
  enum Role {
    NameRole = Qt::UserRole + 1,
    LabelRole,
    KindRole,         // the kind's name
    ValueRole,        // the working text
    PlaceholderRole,  // the field's own, else the kind's hint
    MaxLengthRole,
    ValidatorRole,  // a QValidator for single-line kinds, else null
    RequiredRole,   // "isRequired"
    OptionLabelsRole,
    OptionIndexRole,  // the option a choice list shows, -1 without options
    ShownRole,
    InvalidRole,
  };
  Q_ENUM(Role)

  explicit FormModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  void setFields(const QList<FormField>& fields);
  const QList<FormField>& fieldList() const { return fields_; }
  QVariantList fieldMaps() const { return maps_; }
  void setFieldMaps(const QVariantList& maps);
  int count() const { return int(fields_.size()); }
  QStringList shownNames() const;
  QString invalidField() const { return invalid_; }

  // Fills the working values from the fields' initial values; once for
  // each opening of the dialog.
  Q_INVOKABLE void begin();
  Q_INVOKABLE void setValue(const QString& name, const QString& text);
  // Picks the option at `index` of a choice list.
  Q_INVOKABLE void pick(const QString& name, int index);
  Q_INVOKABLE QString value(const QString& name) const;
  Q_INVOKABLE bool isShown(const QString& name) const;
  Q_INVOKABLE QString firstShownField() const;
  Q_INVOKABLE int optionIndex(const QString& name) const;
  // Checks the shown required inputs; false sets invalidField.
  Q_INVOKABLE bool validate();
  // One entry per shown field: name -> the control's value as text.
  Q_INVOKABLE QVariantMap collect() const;

 signals:
  void fieldsChanged();
  void valuesChanged();
  void invalidFieldChanged();

 private:
  int rowNamed(const QString& name) const;
  bool shownAt(int row) const;
  QString controlValue(int row) const;
  void setInvalid(const QString& name);
  // Tells the views which rows changed their text or shown state.
  void valuesEdited(int editedRow);
  QValidator* validatorFor(FieldKind kind) const;

  QList<FormField> fields_;
  QVariantList maps_;
  QHash<QString, QString> values_;  // working text by field name
  QList<bool> shown_;               // by row, as the views last heard
  bool begun_ = false;
  QString invalid_;
  // One per kind, made when first asked for; children of the model.
  mutable std::array<FieldValidator*, 6> validators_{};
};

}  // namespace lunobe
