#pragma once
// The assistant's views in real windows (offscreen): the accessibility tree
// as a screen reader walks it, presses through the interface, and the
// animations that run under a view.
#include <QAccessible>
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <functional>

namespace lunobe::test {

struct Node {
  QAccessible::Role role;
  QString name;
  QAccessible::State state;
  QStringList actions;
  QAccessibleInterface* iface;
  int depth;
  QString objectName() const { return iface->object() ? iface->object()->objectName() : QString(); }
};

// Every node on screen, depth first. An invisible node's subtree is left out.
inline void walk(QAccessibleInterface* iface, int depth, QList<Node>& out) {
  if (!iface || !iface->isValid() || iface->state().invisible) return;
  Node n{iface->role(), iface->text(QAccessible::Name), iface->state(), {}, iface, depth};
  if (QAccessibleActionInterface* a = iface->actionInterface()) n.actions = a->actionNames();
  out << n;
  for (int i = 0; i < iface->childCount(); ++i) walk(iface->child(i), depth + 1, out);
}

inline QList<Node> tree(QWindow* window) {
  QCoreApplication::processEvents();
  QList<Node> out;
  walk(QAccessible::queryAccessibleInterface(window), 0, out);
  return out;
}

inline QString dump(const QList<Node>& nodes) {
  QString s;
  for (const Node& n : nodes) {
    s += QString(n.depth * 2, QLatin1Char(' ')) + QStringLiteral("0x%1 ").arg(n.role, 0, 16) + n.name;
    if (n.state.checked) s += QStringLiteral(" [checked]");
    if (!n.actions.isEmpty()) s += QStringLiteral(" {") + n.actions.join(QLatin1Char(',')) + QLatin1Char('}');
    s += QLatin1Char('\n');
  }
  return s;
}

inline const Node* find(const QList<Node>& nodes, QAccessible::Role role, const QString& name) {
  for (const Node& n : nodes)
    if (n.role == role && n.name == name) return &n;
  return nullptr;
}

inline const Node* byObject(const QList<Node>& nodes, const QString& objectName) {
  for (const Node& n : nodes)
    if (n.objectName() == objectName) return &n;
  return nullptr;
}

// A press through the interface, as a screen reader sends it.
inline bool press(const Node* n) {
  if (!n || !n->iface->actionInterface() || !n->actions.contains(QAccessibleActionInterface::pressAction()))
    return false;
  n->iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCoreApplication::processEvents();
  return true;
}

// The animations under `item` (its QML objects, animators included) that run.
inline QList<QObject*> runningAnimations(QObject* item) {
  QList<QObject*> out;
  if (!item) return out;
  for (QObject* o : item->findChildren<QObject*>()) {
    bool animation = false;
    for (const QMetaObject* m = o->metaObject(); m && !animation; m = m->superClass())
      animation = qstrcmp(m->className(), "QQuickAbstractAnimation") == 0;
    if (animation && o->property("running").toBool()) out << o;
  }
  return out;
}

}  // namespace lunobe::test
