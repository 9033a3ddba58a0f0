/*
 * Pins down where keepEndTogether puts the word joiner, U+2060, an invisible character that
 * forbids a line break, so that Chinese text does not wrap with one lone character on its last
 * line. The rows hold input and expected output, and the test shows each joiner as a plus sign
 * before comparing.
 */
#include <QtTest>

#include "text_wrap.h"

using namespace lunobe;

class TestTextWrap : public QObject {
  Q_OBJECT
 private slots:
  void keepEndTogether_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("wrapped");  // "+" marks the word joiner
    QTest::newRow("chinese with a full stop") << "把时间交给真正重要的事。"
                                              << "把时间交给真正重要的+事。";
    // With no closing mark the joiner goes between the last two characters; a closing full stop or
    // bracket is passed over first.
    QTest::newRow("chinese without punctuation") << "持续追踪中的事务"
                                                 << "持续追踪中的事+务";
    QTest::newRow("closing bracket") << "提醒时间（可选）"
                                     << "提醒时间（可+选）";
    QTest::newRow("latin words stay") << "STAY WITH WHAT MATTERS."
                                      << "STAY WITH WHAT MATTERS.";
    QTest::newRow("latin end after chinese") << "等待 客户 的反馈 · abc"
                                             << "等待 客户 的反馈 · abc";
    QTest::newRow("one character") << "事"
                                   << "事";
    QTest::newRow("empty") << ""
                           << "";
    // Running it on its own output must not add a second joiner.
    QTest::newRow("already joined") << "重要的\u2060事。"
                                    << "重要的+事。";
    QTest::newRow("figures") << "原定 2025-05-12 09:00"
                             << "原定 2025-05-12 09:00";
  }
  void keepEndTogether() {
    QFETCH(QString, text);
    QFETCH(QString, wrapped);
    QCOMPARE(lunobe::keepEndTogether(text).replace(QChar(0x2060), QLatin1Char('+')), wrapped);
  }
};

QTEST_GUILESS_MAIN(TestTextWrap)
#include "test_text_wrap.moc"
