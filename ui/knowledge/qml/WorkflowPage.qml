import QtQuick
import Lunobe.Core
import Lunobe.Knowledge

Item {
    id: page
    required property WorkflowPageModel model
}
