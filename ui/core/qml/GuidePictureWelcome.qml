import QtQuick
import Lunobe.Core

// The welcome picture: the core with four glass badges round it at 0, 90,
// 180 and 270 degrees, 135 px from the centre, kept upright.
Item {
    width: 380
    height: 380
    GuideSculpture { anchors.centerIn: parent }
    GuideGlass { iconName: "check"; x: 190 - width / 2; y: 190 - 135 - height / 2 }
    GuideGlass { iconName: "note"; x: 190 + 135 - width / 2; y: 190 - height / 2 }
    GuideGlass { iconName: "pen"; x: 190 - width / 2; y: 190 + 135 - height / 2 }
    GuideGlass { iconName: "music"; x: 190 - 135 - width / 2; y: 190 - height / 2 }
}
