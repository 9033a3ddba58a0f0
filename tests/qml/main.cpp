/*
 * Runs the QML test cases with the statically linked Lunobe_Core plugin.
 */
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Lunobe_CorePlugin)

QUICK_TEST_MAIN(qml)
