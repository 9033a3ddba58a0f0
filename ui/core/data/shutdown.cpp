#include "shutdown.h"

#include <map>

namespace lunobe {
namespace {
std::map<int, QuitHook>& hooks() {
  static std::map<int, QuitHook> h;
  return h;
}
int nextId = 1;
}  // namespace

int addQuitHook(QuitHook hook) {
  int id = nextId++;
  hooks().emplace(id, std::move(hook));
  return id;
}

void removeQuitHook(int id) { hooks().erase(id); }

void runQuitHooks(QDeadlineTimer deadline) {
  // A copy: a hook may remove itself.
  auto all = hooks();
  for (auto& [id, hook] : all) hook(deadline);
}

}  // namespace lunobe
