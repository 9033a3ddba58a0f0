#pragma once
// The settings page and the first-run guide, as the app and the tests add
// them to every main window: their models attached to the main root
// (`root->attachment<SettingsPage>()`, `attachment<GuideModel>()`), the
// page "settings" and the slot "slot:guide".
namespace lunobe {

class MainRoot;
class SettingsPage;
class GuideModel;

// Attaches both models to a main root (nothing in floating mode).
void attachSettingsAndGuide(MainRoot* root);
void defineSettingsAndGuide();

}  // namespace lunobe
