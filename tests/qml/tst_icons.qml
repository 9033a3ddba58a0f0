import QtQuick
import QtTest
import Lunobe.Core

TestCase {
    id: tc
    name: "Icons"
    width: 200
    height: 200
    when: windowShown
    visible: true

    Rectangle {
        id: canvas
        width: 48
        height: 48
        color: "white"
        Icon { id: icon; size: 48; color: "black" }
    }

    // Dark pixels drawn on the white canvas.
    function inkOf(name) {
        icon.name = name
        waitForRendering(canvas)
        const image = grabImage(canvas)
        let ink = 0
        for (let y = 0; y < 48; y += 2)
            for (let x = 0; x < 48; x += 2)
                if (image.red(x, y) < 128)
                    ++ink
        return ink
    }

    function test_setHasThe39Names() {
        compare(Icons.names.length, 39)
        for (const name of ["more", "collapse", "repeatOne", "fullscreen", "expand"])
            verify(Icons.names.indexOf(name) >= 0, name)
    }

    function test_everyIconDraws() {
        for (const name of Icons.names)
            verify(inkOf(name) > 4, name + " draws nothing")
    }

    // The figure is drawn in the icon's colour, and a new colour repaints it.
    function test_inkTakesTheColour_data() {
        return [
            { tag: "red", color: "#ff0000", channel: "red" },
            { tag: "then blue", color: "#0000ff", channel: "blue" }
        ]
    }
    function test_inkTakesTheColour(data) {
        icon.name = "check"
        icon.color = data.color
        waitForRendering(canvas)
        const image = grabImage(canvas)
        let pure = 0
        for (let y = 0; y < 48; ++y)
            for (let x = 0; x < 48; ++x) {
                const r = image.red(x, y), g = image.green(x, y), b = image.blue(x, y)
                if (g < 40 && (data.channel === "red" ? r > 215 && b < 40 : b > 215 && r < 40))
                    ++pure
            }
        icon.color = "black"
        verify(pure > 10, data.tag + ": " + pure + " pixels in the colour")
    }

    // Icons of one figure and size share what they paint only when their
    // colour is the same too: side by side, each keeps its own.
    Row {
        id: pair
        y: 60
        Rectangle { width: 48; height: 48; color: "white"; Icon { id: left; name: "check"; size: 48; color: "#ff0000" } }
        Rectangle { width: 48; height: 48; color: "white"; Icon { id: right; name: "check"; size: 48; color: "#0000ff" } }
    }
    function test_oneFigureInTwoColours() {
        waitForRendering(pair)
        const image = grabImage(pair)
        let red = 0, blue = 0
        for (let y = 0; y < 48; ++y)
            for (let x = 0; x < 96; ++x) {
                const r = image.red(x, y), b = image.blue(x, y)
                const isRed = r > 215 && b < 40, isBlue = b > 215 && r < 40
                if (x < 48 ? isBlue : isRed) fail("a colour at the other icon's place")
                if (isRed) ++red
                if (isBlue) ++blue
            }
        verify(red > 10 && blue > 10, red + " red, " + blue + " blue")
        right.color = "#ff0000"  // the same as the left one now: the very same image
        waitForRendering(pair)
        const again = grabImage(pair)
        let same = 0
        for (let y = 0; y < 48; ++y)
            for (let x = 0; x < 48; ++x)
                if (again.pixel(x, y) === again.pixel(x + 48, y)) ++same
        compare(same, 48 * 48)
    }

    function test_unknownNameIsAnEmptySquare() {
        compare(inkOf("no-such-icon"), 0)
        compare(icon.implicitWidth, 48)
        compare(icon.implicitHeight, 48)
    }

    function test_onlyExpandAndFullscreenFill() {
        for (const name of Icons.names) {
            const fills = Icons.fill(name) !== ""
            compare(fills, name === "expand" || name === "fullscreen", name)
        }
    }

    function test_defaultSizeAndColourFollowTheTheme() {
        const plain = createTemporaryQmlObject("import Lunobe.Core; Icon { name: \"check\" }", tc)
        compare(plain.implicitWidth, 19)
        compare(plain.color, Theme.text)
        compare(plain.Accessible.ignored, true)
    }
}
