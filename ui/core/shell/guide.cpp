/*
 * Holds the texts of a step-by-step guide and the model that walks through them. The typed name
 * stays in the model until the first step is left or the guide is finished, and only then goes to
 * MainRoot. Titles and labels are put together when read, from the current step and the effective
 * name, so a change to either has to emit textsChanged. Without a root the model still works, with
 * a fixed name and nothing stored.
 */
#include "guide.h"

#include <algorithm>
#include <cmath>

#include "json.h"
#include "main_root.h"
#include "shell_model.h"

namespace lunobe {

// The position in the array is the step number used by goTo and the dots. The last title is only a
// beginning: title() adds the effective name to it.
const std::array<GuideStep, kGuideSteps>& guideSteps() {
  static const std::array<GuideStep, kGuideSteps> kSteps{{
      {"WELCOME / MAKE IT YOURS",
       "先给这片空间一个名字",
       "它会出现在窗口标题、导航和提醒里。可以是一个昵称、一段暗号，或你喜欢的任何称呼；以后也能在设置中随时更改。",
       {{{"edit", "名字只影响你的界面，不改变数据"},
         {"check", "内容默认保存在这台电脑"},
         {"spark", "风格、明暗与字体都可继续调整"}}},
       "welcome"},
      {"FOCUS / EVERYDAY",
       "从今天最重要的事开始",
       "用待办安排一天，用番茄钟保留专注。透明悬浮窗可以置顶显示，切到其他软件也能继续掌控节奏。",
       {{{"check", "待办支持优先级、时间与提醒"},
         {"timer", "专注与休息一键切换"},
         {"expand", "悬浮窗支持透明度、缩小与关闭"}}},
       "focus"},
      {"THINK / CONNECT",
       "让想法彼此产生引力",
       "日记记录当时的天气与心情，笔记用双向链接把零散想法连接成知识宇宙。关系图支持全屏、缩放和拖动节点；悬停星体会呈"
       "现光晕，点击即可回到对应笔记。",
       {{{"heart", "日记可以保存心情、天气与温度"},
         {"link", "在笔记中输入 [[笔记名]] 建立连接"},
         {"graph", "知识宇宙可拖动、缩放和跳转"}}},
       "universe"},
      {"CREATE / SHOW THE PATH",
       "把思路铺开，也把过程讲清楚",
       "白板适合自由涂画和整理灵感；工作流适合把步骤、判断和结果连成路径。两者都能创建多个项目并随时修改或删除。",
       {{{"pen", "白板支持画笔、文字、图形与导出"},
         {"flow", "工作流节点可编辑、连接和删除"},
         {"play", "一键演示会从开头自动运行到结尾"}}},
       "canvas"},
      {"LISTEN / IMMERSIVE",
       "准备好，进入",
       "添加本地音乐，建立不同歌单，再选择氛围层或图形层沉浸模式。你也可以在设置里重新打开这份引导、改名或备份数据。",
       {{{"playlist", "歌单支持列表循环、单曲循环与随机播放"},
         {"fullscreen", "色调、动态波形与沉浸全屏"},
         {"settings", "设置中可以改名、调字体、备份和重看引导"}}},
       "music"},
  }};
  return kSteps;
}

QString guideEffectiveName(const QString& typed, const QString& currentName) {
  // Trimmed first, so a field with nothing but spaces counts as empty and the current name is
  // used.
  const QString name = jsTrim(typed);
  return name.isEmpty() ? currentName : name;
}

QVariantList guideBarHeights() {
  QVariantList out;
  // The remainder spreads the heights between 8 and 43 without a visible order: the first four are
  // 8, 21, 34 and 11. 13 and 36 share no factor, so no height comes twice in 18 bars.
  for (int i = 0; i < 18; ++i) out << 8 + (13 * i) % 36;
  return out;
}

qreal guideBarHeight(qreal full, int i, qreal phase) {
  // Each bar runs 0.05625 of a cycle ahead of the one before it, which makes a wave. At t 0 a bar
  // has its full height, at 0.5 it is 8 high; with a full height of 34 it is 21 at t 0.25.
  const qreal t = std::fmod(phase + i * 45.0 / 800.0, 1.0);
  const qreal swing = (1 + std::cos(2 * M_PI * t)) / 2;
  return 8 + (full - 8) * swing;
}

GuideModel::GuideModel(MainRoot* root, QObject* parent)
    : QObject(parent), root_(root), dots_(new SettingsOptions(this)) {
  // The chosen value is the step's index as text, as updateDots wrote it.
  connect(dots_, &SettingsOptions::chosen, this, [this](const QString& step) { goTo(step.toInt()); });
  reset();
  if (!root_) return;
  connect(root_, &MainRoot::settingsChanged, this, [this] {
    // The current name stands in for an empty field.
    if (jsTrim(typed_).isEmpty()) {
      emit nameChanged();
      emit textsChanged();
    }
  });
  // Each time the guide is shown it starts over, with the first step, the current name and the
  // tick cleared.
  connect(root_, &MainRoot::guideShownChanged, this, [this] {
    if (root_->guideShown()) reset();
  });
}

QString GuideModel::currentName() const { return root_ ? root_->displayName() : QStringLiteral("Lunobe"); }

void GuideModel::reset() {
  const bool stepMoved = step_ != 0;
  // Set directly, because goTo returns early when the step is already 0 and the name and dots need
  // refreshing in that case too.
  step_ = 0;
  setDoNotShowAgain(false);
  typed_ = utf16Cut(currentName(), kGuideNameMax);
  updateDots();
  if (stepMoved) emit stepChanged();
  emit nameChanged();
  emit textsChanged();
}

void GuideModel::setDoNotShowAgain(bool on) {
  if (on == tick_) return;
  tick_ = on;
  emit doNotShowAgainChanged();
}

void GuideModel::setTypedName(const QString& text) {
  // Cut before the comparison, so text that differs only beyond the limit sends no signals.
  const QString cut = utf16Cut(text, kGuideNameMax);
  if (cut == typed_) return;
  typed_ = cut;
  emit nameChanged();
  emit textsChanged();
}

QString GuideModel::effectiveName() const { return guideEffectiveName(typed_, currentName()); }

QString GuideModel::headerTitle() const { return effectiveName() + QStringLiteral(" · 新手引导"); }

QString GuideModel::badgeLetter() const { return shellAvatarLetter(effectiveName()); }

QString GuideModel::previewText() const {
  return QStringLiteral("界面预览：欢迎回到「") + effectiveName() + QStringLiteral("」");
}

QString GuideModel::credit() { return ShellModel::makerCredit(); }

QString GuideModel::caption() const { return QString::fromUtf8(guideSteps()[step_].caption); }

QString GuideModel::title() const {
  const QString t = QString::fromUtf8(guideSteps()[step_].title);
  return lastStep() ? t + effectiveName() : t;
}

QString GuideModel::text() const { return QString::fromUtf8(guideSteps()[step_].text); }

QVariantList GuideModel::points() const {
  QVariantList out;
  for (const GuidePoint& p : guideSteps()[step_].points)
    out << QVariantMap{{QStringLiteral("icon"), QString::fromLatin1(p.icon)},
                       {QStringLiteral("text"), QString::fromUtf8(p.text)}};
  return out;
}

QString GuideModel::picture() const { return QString::fromLatin1(guideSteps()[step_].picture); }

QString GuideModel::primaryLabel() const {
  if (nameStep()) return QStringLiteral("就叫这个名字");
  if (lastStep()) return QStringLiteral("进入") + effectiveName();
  return QStringLiteral("下一步");
}

QString GuideModel::dotsName() const { return QStringLiteral("第 %1 步，共 %2 步").arg(step_ + 1).arg(kGuideSteps); }

// Values count from 0 and labels from 1: the row with value 2 is labelled as step 3. The rows are
// made again after each move, as `current` passes from one to another.
void GuideModel::updateDots() {
  std::vector<SettingsOption> rows;
  for (int i = 0; i < kGuideSteps; ++i) {
    SettingsOption o;
    o.value = QString::number(i);
    o.label = QStringLiteral("前往第 %1 步").arg(i + 1);
    o.current = i == step_;
    rows.push_back(std::move(o));
  }
  dots_->setRows(std::move(rows));
}

void GuideModel::commitName() {
  // For an empty field this passes on the name already in use, so the user is never left without
  // one by clearing it.
  if (root_) root_->renameFromGuide(effectiveName());
}

void GuideModel::goTo(int step) {
  if (step < 0 || step >= kGuideSteps || step == step_) return;
  // Leaving the first step by a dot stores the name just as the main button does.
  if (step_ == 0) commitName();
  step_ = step;
  updateDots();
  emit stepChanged();
  emit textsChanged();
}

// On the first step this asks for -1, which goTo ignores.
void GuideModel::back() { goTo(step_ - 1); }

void GuideModel::primary() {
  if (lastStep())
    finish();
  else
    goTo(step_ + 1);
}

void GuideModel::finish() {
  // Stored here too, so a name typed after the first step was left still counts.
  commitName();
  if (root_) root_->closeGuide(tick_);
}

void GuideModel::setWindowWidth(qreal w) {
  if (qFuzzyCompare(w, width_)) return;
  width_ = w;
  emit layoutChanged();
}

void GuideModel::setWindowHeight(qreal h) {
  if (qFuzzyCompare(h, height_)) return;
  height_ = h;
  emit layoutChanged();
}

void GuideModel::setCoarsePointer(bool c) {
  if (c == coarse_) return;
  coarse_ = c;
  emit layoutChanged();
}

// A width of 800 gives 21, raised to 25; 1000 gives 26; 1600 gives 42, lowered to 36.
int GuideModel::titleSize() const {
  // Grows with the window between its smallest and largest size.
  return std::clamp(static_cast<int>(std::lround(width_ * 0.026)), 25, 36);
}

}  // namespace lunobe
