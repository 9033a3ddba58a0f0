#include <QtTest>

#include "form_model.h"

using lunobe::FormModel;

namespace {

QVariantMap field(const QString& name, QVariantMap extra = {}) {
  extra.insert("name", name);
  extra.insert("label", name);
  return extra;
}

QVariantMap when(const QString& name, const QString& value) {
  return {{"name", name}, {"value", value}};
}

QVariantList statusForm() {
  return {field("title", {{"value", "A"}, {"required", true}}),
          field("status", {{"type", "select"},
                           {"value", "todo"},
                           {"options", QVariantList{QVariantMap{{"value", "todo"}, {"label", "待办"}},
                                                    QVariantMap{{"value", "waiting"}, {"label", "等待"}}}}}),
          field("followUpAt", {{"type", "datetime-local"},
                               {"required", true},
                               {"visibleWhen", when("status", "waiting")}}),
          field("waitingFor", {{"visibleWhen", when("status", "waiting")}})};
}

}  // namespace

class TestFormModel : public QObject {
  Q_OBJECT

 private slots:
  void valuesFilledOnceWhenOpened() {
    FormModel form;
    form.setFields(statusForm());
    form.begin();
    QCOMPARE(form.value("title"), QStringLiteral("A"));
    form.setValue("title", "B");
    QVariantList changed = statusForm();
    QVariantMap first = changed[0].toMap();
    first["value"] = "C";
    changed[0] = first;
    changed.append(field("extra", {{"value", "x"}}));
    form.setFields(changed);
    QCOMPARE(form.value("title"), QStringLiteral("B"));
    QCOMPARE(form.value("extra"), QStringLiteral("x"));
    // Opening again starts from the fields.
    form.begin();
    QCOMPARE(form.value("title"), QStringLiteral("C"));
  }

  void hiddenFieldsAbsentAndKept() {
    FormModel form;
    form.setFields(statusForm());
    form.begin();
    QCOMPARE(form.shownNames(), (QStringList{"title", "status"}));
    form.setValue("status", "waiting");
    form.setValue("waitingFor", "Lin");
    QCOMPARE(form.shownNames(), (QStringList{"title", "status", "followUpAt", "waitingFor"}));
    form.setValue("status", "todo");
    QVERIFY(form.validate());  // the hidden required field does not block
    const QVariantMap values = form.collect();
    QCOMPARE(values.keys(), (QStringList{"status", "title"}));
    form.setValue("status", "waiting");
    QCOMPARE(form.value("waitingFor"), QStringLiteral("Lin"));
  }

  void requiredShownBlocks_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("followUpAt");
    QTest::addColumn<QString>("blocking");
    QTest::newRow("empty title") << "" << "2025-03-04T09:30" << "title";
    QTest::newRow("blank title is not empty") << " " << "2025-03-04T09:30" << "";
    QTest::newRow("empty date-time") << "A" << "" << "followUpAt";
    QTest::newRow("incomplete date-time") << "A" << "2025-03-04T9:30" << "followUpAt";
    QTest::newRow("first in order") << "" << "" << "title";
    QTest::newRow("all filled") << "A" << "2025-03-04T09:30" << "";
  }
  void requiredShownBlocks() {
    QFETCH(QString, title);
    QFETCH(QString, followUpAt);
    QFETCH(QString, blocking);
    FormModel form;
    form.setFields(statusForm());
    form.begin();
    form.setValue("status", "waiting");
    form.setValue("title", title);
    form.setValue("followUpAt", followUpAt);
    QCOMPARE(form.validate(), blocking.isEmpty());
    QCOMPARE(form.invalidField(), blocking);
    if (!blocking.isEmpty()) {
      form.setValue(blocking, "edited");
      QCOMPARE(form.invalidField(), QString());
    }
  }

  void controlValues_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("submitted");
    QTest::newRow("text kept as typed") << "text" << " a " << " a ";
    QTest::newRow("date") << "date" << "2025-03-04" << "2025-03-04";
    QTest::newRow("partial date") << "date" << "2025-3-4" << "";
    QTest::newRow("time") << "time" << "09:05" << "09:05";
    QTest::newRow("partial time") << "time" << "9:05" << "";
    QTest::newRow("date-time") << "datetime-local" << "2025-03-04T09:05" << "2025-03-04T09:05";
    QTest::newRow("textarea") << "textarea" << "a\nb" << "a\nb";
  }
  void controlValues() {
    QFETCH(QString, type);
    QFETCH(QString, typed);
    QFETCH(QString, submitted);
    FormModel form;
    form.setFields({field("f", {{"type", type}})});
    form.begin();
    form.setValue("f", typed);
    QCOMPARE(form.collect().value("f").toString(), submitted);
    QCOMPARE(form.value("f"), typed);  // the working text stays as typed
  }

  void selectSubmitsAShownOption() {
    FormModel form;
    const QVariantList options{QVariantMap{{"value", "calm"}, {"label", "平静"}},
                               QVariantMap{{"value", "happy"}, {"label", "开心"}}};
    form.setFields({field("mood", {{"type", "select"}, {"value", "gone"}, {"options", options}}),
                    field("empty", {{"type", "select"}})});
    form.begin();
    QCOMPARE(form.optionIndex("mood"), 0);
    QCOMPARE(form.collect().value("mood").toString(), QStringLiteral("calm"));
    form.setValue("mood", "happy");
    QCOMPARE(form.optionIndex("mood"), 1);
    QCOMPARE(form.collect().value("mood").toString(), QStringLiteral("happy"));
    QCOMPARE(form.optionIndex("empty"), -1);
    QCOMPARE(form.collect().value("empty").toString(), QString());
  }

  void noFieldsHandsAnEmptyMap() {
    FormModel form;
    form.begin();
    QVERIFY(form.validate());
    QVERIFY(form.collect().isEmpty());
    QCOMPARE(form.firstShownField(), QString());
  }

  void firstShownField() {
    FormModel form;
    form.setFields({field("hidden", {{"visibleWhen", when("kind", "x")}}), field("kind")});
    form.begin();
    QCOMPARE(form.firstShownField(), QStringLiteral("kind"));
    form.setValue("kind", "x");
    QCOMPARE(form.firstShownField(), QStringLiteral("hidden"));
  }
};

QTEST_GUILESS_MAIN(TestFormModel)
#include "test_form_model.moc"
