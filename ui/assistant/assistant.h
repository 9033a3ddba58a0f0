#pragma once
// The assistant area as the app attaches it: the assistant page (with its
// camera view) on the main window's root, and the companion window's root.
namespace lunobe {
class MainRoot;
}

namespace lunobe::assistant {

// Registers the main-root part "assistant" (AssistantPage, main window only)
// and the companion window's root. Call once at start, after the core roots
// are defined.
void defineAssistant();

// Attaches the assistant page to a main root (nothing in floating mode).
void attachAssistant(MainRoot* root);

}  // namespace lunobe::assistant
