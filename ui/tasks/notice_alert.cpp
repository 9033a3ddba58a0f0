/*
 * Announces an item as an alert, to the signal's listeners first, then to active assistive
 * technology.
 */
#include "notice_alert.h"

#include <QAccessible>

namespace lunobe::tasks {

void NoticeAlert::raise(QObject* item) {
  if (!item) return;
  emit raised(item);
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(item, QAccessible::Alert);
  QAccessible::updateAccessibility(&event);
}

}  // namespace lunobe::tasks
