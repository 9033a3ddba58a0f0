/*
 * Checks FormModel from field maps to the values it hands back. A test gives the fields with
 * setFieldMaps, calls begin to fill the working values, edits them by name, then reads validate,
 * collect or the model's rows. Working text and submitted text are kept apart: edits stay as
 * typed, while collect converts or empties them by the field's type. Fields with a visibleWhen
 * condition come and go with another field's value, which affects validation, collection and row
 * signals alike.
 */
#include <QAbstractItemModelTester>
#include <QtTest>

#include "form_model.h"

using namespace lunobe;

namespace {

// The label repeats the name, and both are inserted last, so they replace any name or label given
// in extra.
QVariantMap field(const QString& name, QVariantMap extra = {}) {
  extra.insert("name", name);
  extra.insert("label", name);
  return extra;
}

// A visibleWhen condition: the field shows while the named field holds exactly this value.
QVariantMap when(const QString& name, const QString& value) { return {{"name", name}, {"value", value}}; }

// The order matters to the tests below, which address rows by number: 0 title, 1 status, 2
// followUpAt, 3 waitingFor. The last two show only while status is waiting, and followUpAt is then
// required.
QVariantList statusForm() {
  return {
      field("title", {{"value", "A"}, {"required", true}}),
      field("status", {{"type", "select"},
                       {"value", "todo"},
                       {"options", QVariantList{QVariantMap{{"value", "todo"}, {"label", "待办"}},
                                                QVariantMap{{"value", "waiting"}, {"label", "等待"}}}}}),
      field("followUpAt", {{"type", "datetime-local"}, {"required", true}, {"visibleWhen", when("status", "waiting")}}),
      field("waitingFor", {{"visibleWhen", when("status", "waiting")}})};
}

}  // namespace

class TestFormModel : public QObject {
  Q_OBJECT

 private slots:
  // New field maps given while the form is open must not overwrite what the user has typed. Title
  // goes from A to the typed B, and the incoming C is ignored until begin runs again.
  void valuesFilledOnceWhenOpened() {
    FormModel form;
    form.setFieldMaps(statusForm());
    form.begin();
    QCOMPARE(form.value("title"), QStringLiteral("A"));
    form.setValue("title", "B");
    QVariantList changed = statusForm();
    QVariantMap first = changed[0].toMap();
    first["value"] = "C";
    changed[0] = first;
    // A field that was not there before has no working value to protect, so it takes its own value
    // at once, without another begin.
    changed.append(field("extra", {{"value", "x"}}));
    form.setFieldMaps(changed);
    QCOMPARE(form.value("title"), QStringLiteral("B"));
    QCOMPARE(form.value("extra"), QStringLiteral("x"));
    // Opening again starts from the fields.
    form.begin();
    QCOMPARE(form.value("title"), QStringLiteral("C"));
  }

  // Hiding a field takes it out of the result but not out of the working values, so switching
  // status away and back does not lose what was typed.
  void hiddenFieldsAbsentAndKept() {
    FormModel form;
    form.setFieldMaps(statusForm());
    form.begin();
    QCOMPARE(form.shownNames(), (QStringList{"title", "status"}));
    form.setValue("status", "waiting");
    form.setValue("waitingFor", "Lin");
    QCOMPARE(form.shownNames(), (QStringList{"title", "status", "followUpAt", "waitingFor"}));
    form.setValue("status", "todo");
    QVERIFY(form.validate());  // the hidden required field does not block
    const QVariantMap values = form.collect();
    // A QVariantMap sorts its keys, hence status before title here, while shownNames follows the
    // order of the fields.
    QCOMPARE(values.keys(), (QStringList{"status", "title"}));
    form.setValue("status", "waiting");
    QCOMPARE(form.value("waitingFor"), QStringLiteral("Lin"));
  }

  // Status is set to waiting in every row, so title and followUpAt are both shown and required.
  // The blocking column names the field that validate should stop at, or is empty when the form
  // passes.
  void requiredShownBlocks_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("followUpAt");
    QTest::addColumn<QString>("blocking");
    QTest::newRow("empty title") << ""
                                 << "2025-03-04T09:30"
                                 << "title";
    // Required means not empty, with no trimming: a single space is enough.
    QTest::newRow("blank title is not empty") << " "
                                              << "2025-03-04T09:30"
                                              << "";
    QTest::newRow("empty date-time") << "A"
                                     << ""
                                     << "followUpAt";
    // The hour lacks its leading zero, so the text is no complete date-time and counts as missing.
    QTest::newRow("incomplete date-time") << "A"
                                          << "2025-03-04T9:30"
                                          << "followUpAt";
    // Both fields are missing, and only the earlier one in form order is reported.
    QTest::newRow("first in order") << ""
                                    << ""
                                    << "title";
    QTest::newRow("all filled") << "A"
                                << "2025-03-04T09:30"
                                << "";
  }
  void requiredShownBlocks() {
    QFETCH(QString, title);
    QFETCH(QString, followUpAt);
    QFETCH(QString, blocking);
    FormModel form;
    form.setFieldMaps(statusForm());
    form.begin();
    form.setValue("status", "waiting");
    form.setValue("title", title);
    form.setValue("followUpAt", followUpAt);
    QCOMPARE(form.validate(), blocking.isEmpty());
    QCOMPARE(form.invalidField(), blocking);
    if (!blocking.isEmpty()) {
      // Any edit clears the mark without checking the new text: "edited" is no date-time, yet
      // followUpAt stops being invalid until the next validate.
      form.setValue(blocking, "edited");
      QCOMPARE(form.invalidField(), QString());
    }
  }

  // Pairs what is typed with what collect submits. A date or time that is incomplete or impossible
  // is submitted as empty text, while free text passes through untouched, spaces and line breaks
  // included.
  void controlValues_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("submitted");
    QTest::newRow("text kept as typed") << "text"
                                        << " a "
                                        << " a ";
    QTest::newRow("date") << "date"
                          << "2025-03-04"
                          << "2025-03-04";
    QTest::newRow("partial date") << "date"
                                  << "2025-3-4"
                                  << "";
    QTest::newRow("time") << "time"
                          << "09:05"
                          << "09:05";
    QTest::newRow("partial time") << "time"
                                  << "9:05"
                                  << "";
    QTest::newRow("date-time") << "datetime-local"
                               << "2025-03-04T09:05"
                               << "2025-03-04T09:05";
    // Both separators are accepted on input, but the submitted form has the "T".
    QTest::newRow("date-time typed with a space") << "datetime-local"
                                                  << "2025-03-04 09:05"
                                                  << "2025-03-04T09:05";
    QTest::newRow("date-time without its hour digit") << "datetime-local"
                                                      << "2025-03-04 9:05"
                                                      << "";
    // The shape is right but the calendar has no such day, so checking the pattern alone would let
    // it through. The leap day below is the counterpart that must pass.
    QTest::newRow("no such day") << "date"
                                 << "2025-02-30"
                                 << "";
    QTest::newRow("leap day") << "date"
                              << "2024-02-29"
                              << "2024-02-29";
    // Hours end at 23, so 24:00 is not taken as midnight.
    QTest::newRow("no such hour") << "time"
                                  << "24:00"
                                  << "";
    QTest::newRow("no such minute in a date-time") << "datetime-local"
                                                   << "2025-03-04T09:60"
                                                   << "";
    QTest::newRow("textarea") << "textarea"
                              << "a\nb"
                              << "a\nb";
  }
  void controlValues() {
    QFETCH(QString, type);
    QFETCH(QString, typed);
    QFETCH(QString, submitted);
    FormModel form;
    form.setFieldMaps(QVariantList{field("f", {{"type", type}})});
    form.begin();
    form.setValue("f", typed);
    QCOMPARE(form.collect().value("f").toString(), submitted);
    QCOMPARE(form.value("f"), typed);  // the working text stays as typed
  }

  // The rules of each kind of input, all here and none in the view.
  void kindRules_data() {
    // The typing column holds text in the middle of being entered, and accepted tells whether the
    // field's validator lets it stand.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("typing");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("text takes anything") << "text"
                                         << "" << 32767 << "a b/c" << true;
    QTest::newRow("date takes digits and dashes") << "date"
                                                  << "YYYY-MM-DD" << 10 << "2025-0" << true;
    QTest::newRow("date refuses letters") << "date"
                                          << "YYYY-MM-DD" << 10 << "2025-0a" << false;
    QTest::newRow("time takes a colon") << "time"
                                        << "HH:MM" << 5 << "09:3" << true;
    QTest::newRow("time refuses a dash") << "time"
                                         << "HH:MM" << 5 << "09-3" << false;
    QTest::newRow("date-time takes a space") << "datetime-local"
                                             << "YYYY-MM-DD HH:MM" << 16 << "2025-03-04 09" << true;
    QTest::newRow("date-time takes a T") << "datetime-local"
                                         << "YYYY-MM-DD HH:MM" << 16 << "2025-03-04T09" << true;
    QTest::newRow("date-time refuses a slash") << "datetime-local"
                                               << "YYYY-MM-DD HH:MM" << 16 << "2025/03" << false;
  }
  void kindRules() {
    QFETCH(QString, type);
    QFETCH(QString, hint);
    QFETCH(int, maxLength);
    QFETCH(QString, typing);
    QFETCH(bool, accepted);
    FormModel form;
    // The second field has the same type but its own placeholder, which must win over the hint of
    // the type.
    form.setFieldMaps({field("f", {{"type", type}}), field("own", {{"type", type}, {"placeholder", "例如"}})});
    form.begin();
    const QModelIndex row = form.index(0);
    QCOMPARE(row.data(FormModel::PlaceholderRole).toString(), hint);
    QCOMPARE(form.index(1).data(FormModel::PlaceholderRole).toString(), QStringLiteral("例如"));
    QCOMPARE(row.data(FormModel::MaxLengthRole).toInt(), maxLength);
    auto* validator = qobject_cast<QValidator*>(row.data(FormModel::ValidatorRole).value<QObject*>());
    // Plain text has no validator at all, and the check below counts that as accepting everything.
    QCOMPARE(validator != nullptr, type != "text");
    int pos = 0;
    // Unfinished text such as "2025-0" must already be Acceptable, because the validator only
    // limits which characters may be typed. Whether the value is complete is decided later, by
    // validate and collect.
    QCOMPARE(!validator || validator->validate(typing, pos) == QValidator::Acceptable, accepted);
  }

  // A stored date-time shows with a space and is handed back with its "T".
  void dateTimeShownWithASpace() {
    FormModel form;
    form.setFieldMaps({field("at", {{"type", "datetime-local"}, {"value", "2025-05-12T17:30"}})});
    form.begin();
    // The row's value is the display text, so a view can bind to it directly; collect turns it
    // back.
    QCOMPARE(form.index(0).data(FormModel::ValueRole).toString(), QStringLiteral("2025-05-12 17:30"));
    QCOMPARE(form.collect().value("at").toString(), QStringLiteral("2025-05-12T17:30"));
  }

  // The rows follow the edits by row: the edited one and those it shows or hides.
  void rowsChangeByRow() {
    FormModel form;
    // Watches the model from before the fields are set, so its consistency is checked through the
    // reset and the row changes alike.
    QAbstractItemModelTester tester(&form, QAbstractItemModelTester::FailureReportingMode::QtTest);
    form.setFieldMaps(statusForm());
    form.begin();
    QCOMPARE(form.rowCount(), 4);
    // The spies start after begin, so they record only what the pick causes.
    QSignalSpy changed(&form, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&form, &QAbstractItemModel::modelReset);
    // Picks by position in the options: index 1 is waiting.
    form.pick("status", 1);
    QCOMPARE(form.value("status"), QStringLiteral("waiting"));
    QCOMPARE(form.index(1).data(FormModel::OptionIndexRole).toInt(), 1);
    QList<int> rows;
    // Takes the top row of each signal, so the expected 1, 2, 3 requires one signal per row in
    // that order. A single signal spanning the three rows would fail.
    for (const auto& args : changed) rows << args[0].toModelIndex().row();
    QCOMPARE(rows, (QList<int>{1, 2, 3}));
    QVERIFY(form.index(3).data(FormModel::ShownRole).toBool());
    // A reset would make a view rebuild its rows, and the input being edited could lose its focus.
    QCOMPARE(reset.size(), 0);
    // The pick has just shown followUpAt, which is required and empty, so validation fails and
    // marks row 2.
    QVERIFY(!form.validate());
    QVERIFY(form.index(2).data(FormModel::InvalidRole).toBool());
    form.setValue("followUpAt", "2025-03-04 09:30");
    QVERIFY(!form.index(2).data(FormModel::InvalidRole).toBool());
    QCOMPARE(form.collect().value("followUpAt").toString(), QStringLiteral("2025-03-04T09:30"));
  }

  // A select must submit what the user sees. The stored value "gone" matches no option, so the
  // first option is both shown and submitted, even though nobody picked it.
  void selectSubmitsAShownOption() {
    FormModel form;
    const QVariantList options{QVariantMap{{"value", "calm"}, {"label", "平静"}},
                               QVariantMap{{"value", "happy"}, {"label", "开心"}}};
    form.setFieldMaps(QVariantList{field("mood", {{"type", "select"}, {"value", "gone"}, {"options", options}}),
                                   field("empty", {{"type", "select"}})});
    form.begin();
    QCOMPARE(form.optionIndex("mood"), 0);
    QCOMPARE(form.collect().value("mood").toString(), QStringLiteral("calm"));
    form.setValue("mood", "happy");
    QCOMPARE(form.optionIndex("mood"), 1);
    QCOMPARE(form.collect().value("mood").toString(), QStringLiteral("happy"));
    // With no options there is nothing to fall back to: the index is -1 and the value reads as
    // empty.
    QCOMPARE(form.optionIndex("empty"), -1);
    QCOMPARE(form.collect().value("empty").toString(), QString());
  }

  // Begins without any call to setFieldMaps. An empty form is valid and yields an empty map, and
  // the first shown field is an empty name.
  void noFieldsHandsAnEmptyMap() {
    FormModel form;
    form.begin();
    QVERIFY(form.validate());
    QVERIFY(form.collect().isEmpty());
    QCOMPARE(form.firstShownField(), QString());
  }

  // The condition names a field that comes later in the form, so visibility cannot depend on the
  // order of the fields. Once kind is x, the earlier field shows and becomes the first.
  void firstShownField() {
    FormModel form;
    form.setFieldMaps(QVariantList{field("hidden", {{"visibleWhen", when("kind", "x")}}), field("kind")});
    form.begin();
    QCOMPARE(form.firstShownField(), QStringLiteral("kind"));
    form.setValue("kind", "x");
    QCOMPARE(form.firstShownField(), QStringLiteral("hidden"));
  }
};

// Runs without a GUI application: the model and its validators are exercised with no window.
QTEST_GUILESS_MAIN(TestFormModel)
#include "test_form_model.moc"
