#pragma once
// The working state of one open form dialog: the declared fields, the text of
// every field as edited so far, which fields are shown, and what a submit
// hands over. The dialog's QML only draws it.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace lunobe {

class FormModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The caller's list of field maps: name, label, type, value, placeholder,
  // required, options [{value, label}], visibleWhen {name, value}.
  Q_PROPERTY(QVariantList fields READ fields WRITE setFields NOTIFY fieldsChanged)
  // The same list with every key present and typed (type defaults to "text").
  Q_PROPERTY(QVariantList normalizedFields READ normalizedFields NOTIFY fieldsChanged)
  Q_PROPERTY(QVariantMap values READ values NOTIFY valuesChanged)
  Q_PROPERTY(QStringList shownNames READ shownNames NOTIFY valuesChanged)
  // The shown required field that blocked the last submit; cleared by its next edit.
  Q_PROPERTY(QString invalidField READ invalidField NOTIFY invalidFieldChanged)

 public:
  using QObject::QObject;

  QVariantList fields() const { return fields_; }
  void setFields(const QVariantList& fields);
  QVariantList normalizedFields() const { return normalized_; }
  QVariantMap values() const { return values_; }
  QStringList shownNames() const;
  QString invalidField() const { return invalid_; }

  // Fills the working values from the fields' initial values; called once
  // each time the dialog opens.
  Q_INVOKABLE void begin();
  Q_INVOKABLE void setValue(const QString& name, const QString& text);
  Q_INVOKABLE QString value(const QString& name) const;
  Q_INVOKABLE bool isShown(const QString& name) const;
  Q_INVOKABLE QString firstShownField() const;
  // The option a choice list shows for its working value (the first when
  // the value is not among the options), or -1 without options.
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
  const QVariantMap* fieldNamed(const QString& name) const;
  QString controlValue(const QVariantMap& field) const;
  void setInvalid(const QString& name);

  QVariantList fields_;
  QList<QVariantMap> maps_;
  QVariantList normalized_;
  QVariantMap values_;
  bool begun_ = false;
  QString invalid_;
};

}  // namespace lunobe
