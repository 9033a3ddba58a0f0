#include <QTest>

#include <cmath>
#include <numbers>

#include "chime.h"

using namespace lunobe::tasks;

namespace {
constexpr int kRate = 48000;

// Amplitude of one frequency over samples [from, to) seconds (Goertzel on a
// Hann window, so neighbouring tones do not leak in).
double amplitude(const std::vector<float>& s, double freq, double from, double to) {
  const size_t a = size_t(from * kRate), b = std::min(s.size(), size_t(to * kRate));
  const double w = 2 * std::numbers::pi * freq / kRate, c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  const double n = double(b - a);
  for (size_t i = a; i < b; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i - a) / (n - 1));
    double s0 = hann * s[i] + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
  return 4 * std::sqrt(std::max(0.0, power)) / n;
}

double peak(const std::vector<float>& s, double from, double to) {
  double m = 0;
  for (size_t i = size_t(from * kRate); i < std::min(s.size(), size_t(to * kRate)); ++i)
    m = std::max(m, double(std::abs(s[i])));
  return m;
}

// Frequency from the rising zero crossings in [from, to).
double crossingFrequency(const std::vector<float>& s, double from, double to) {
  size_t first = 0, last = 0;
  int n = 0;
  for (size_t i = size_t(from * kRate) + 1; i < size_t(to * kRate); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      if (n == 0) first = i;
      last = i;
      ++n;
    }
  }
  return (n - 1) * double(kRate) / double(last - first);
}
}  // namespace

class TestChime : public QObject {
  Q_OBJECT
 private slots:
  void envelope_data() {
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("gain");
    QTest::newRow("before start") << -0.001 << 0.0;
    QTest::newRow("start") << 0.0 << 0.0001;
    QTest::newRow("halfway up is the geometric mean") << 0.0125 << std::sqrt(0.0001 * 0.18);
    QTest::newRow("peak") << 0.025 << 0.18;
    QTest::newRow("halfway down") << 0.1225 << std::sqrt(0.0001 * 0.18);
    QTest::newRow("floor") << 0.22 << 0.0001;
    QTest::newRow("held") << 0.235 << 0.0001;
    QTest::newRow("stopped") << 0.24 << 0.0;
  }
  void envelope() {
    QFETCH(double, t);
    QFETCH(double, gain);
    QVERIFY2(std::abs(chimeGain(t) - gain) <= gain * 1e-6 + 1e-12, qPrintable(QString::number(chimeGain(t), 'g', 10)));
  }

  void length() {
    auto s = chimeSamples(kRate);
    QCOMPARE(s.size(), size_t(0.6 * kRate));
    QVERIFY(peak(s, 0.58, 0.6) < 0.00011);
  }

  // Each tone starts 0.18 s after the previous one and dominates its window.
  void tones_data() {
    QTest::addColumn<int>("k");
    QTest::newRow("E5") << 0;
    QTest::newRow("G5") << 1;
    QTest::newRow("B5") << 2;
  }
  void tones() {
    QFETCH(int, k);
    auto s = chimeSamples(kRate);
    const double start = 0.18 * k;
    const double f = kChimeFrequencies[k];
    // Alone in [start + 0.03, start + 0.12) once the previous tone has faded.
    const double a = amplitude(s, f, start + 0.03, start + 0.12);
    for (int j = 0; j < 3; ++j)
      if (j != k)
        QVERIFY2(amplitude(s, kChimeFrequencies[j], start + 0.03, start + 0.12) < a / 20,
                 qPrintable(QString::number(j)));
    QVERIFY(std::abs(crossingFrequency(s, start + 0.03, start + 0.12) - f) < f * 0.005);
    // Silent just before its start, loud just after.
    QVERIFY(amplitude(s, f, start - 0.03, start) < 0.002);
    QVERIFY(amplitude(s, f, start + 0.015, start + 0.045) > 0.05);
    // Envelope: the peak near 0.025 s and the exponential fall afterwards
    // (one period around each point).
    const double period = 1.0 / f;
    for (double tau : {0.026, 0.06, 0.1225, 0.17}) {
      if (k < 2 && tau > 0.175) continue;
      const double p = peak(s, start + tau - period / 2, start + tau + period / 2);
      double expected = chimeGain(tau);
      // The earlier tone's tail adds at most its floor-level gain.
      QVERIFY2(std::abs(p - expected) < expected * 0.06 + 0.0012,
               qPrintable(QStringLiteral("tau %1: %2 vs %3").arg(tau).arg(p).arg(expected)));
    }
  }
};

QTEST_APPLESS_MAIN(TestChime)
#include "test_chime.moc"
