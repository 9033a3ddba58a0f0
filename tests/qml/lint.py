#!/usr/bin/env python3
"""Runs qmllint over every QML module of ours (ui/<folder>/qml/*.qml) against
the build's modules and their generated type descriptions.

    lint.py QMLLINT SOURCE_DIR BUILD_DIR QT_QML_DIR

Fails on any warning, except in the files listed in PENDING, whose warnings
are printed only. A new file is checked strictly from its first commit.
"""
import json
import pathlib
import shutil
import subprocess
import sys

# Files with warnings their owners are still clearing: delegates and loaded
# components that read ids outside themselves, which Qt 6.4's qmllint reports
# and has no way to declare (each line says what it reaches). Take a file off
# this list once it is clean; add one only for that same reach.
PENDING = {
    "ui/core/qml/DialogField.qml",  # the loaded editors read the row; the popup's delegates read the combo box
    "ui/core/qml/FieldPicker.qml",  # the day, hour and minute cells read the picker's rules and size
    "ui/core/qml/FormDialog.qml",  # the field rows read the dialog's form and width; its FormModel's base type is undescribed here
    "ui/knowledge/qml/BoardPage.qml",  # the boards list's rows and the tools read the page
    "ui/knowledge/qml/WorkflowPage.qml",  # the list rows, node cards, library, exit and speed buttons read the page; the cards its stage
    "ui/core/qml/ShellBottomBar.qml",  # the page entries read the bar's root and size
    "ui/core/qml/ShellSidebar.qml",  # the page entries read the sidebar's root and width
    "ui/tasks/qml/TabularFigures.qml",  # the digit cells read the text's font and digit width
    "ui/tasks/qml/TodoCard.qml",  # the chips read the card's touch size
    "ui/tasks/qml/TodoPage.qml",  # the list's header, rows and footer read the page's layout and model
    "ui/tasks/qml/TodoSegments.qml",  # the pills read the switch's choice and size
    "ui/tasks/qml/TodoTimelineEntry.qml",  # the action buttons read the entry's touch size and signal
}

# Our controls are built on the templates with their own content and
# background items; that naming them makes those items immediate is known.
FLAGS = ["--deferred-property-id", "disable"]


def graphical_effects_stub(build: pathlib.Path, qt_qml: pathlib.Path) -> pathlib.Path:
    """Debian's Qt5Compat.GraphicalEffects lacks the type description of its
    private module, which every file importing it would be warned about.
    A copy of the module whose private part describes no types stands in."""
    stub = build / "qmllint-stubs"
    src = qt_qml / "Qt5Compat" / "GraphicalEffects"
    dst = stub / "Qt5Compat" / "GraphicalEffects"
    if not (src / "private").is_dir() or (src / "private" / "plugins.qmltypes").exists():
        return stub
    if stub.exists():
        shutil.rmtree(stub)
    for sub in ("", "private"):
        (dst / sub).mkdir(parents=True, exist_ok=True)
        for f in (src / sub).iterdir():
            if f.is_dir():
                continue
            if f.name == "qmldir":
                shutil.copy(f, dst / sub / f.name)  # read where it lies, not where it points
            else:
                (dst / sub / f.name).symlink_to(f)
    (dst / "private" / "plugins.qmltypes").write_text("import QtQuick.tooling 1.2\nModule {}\n")
    return stub


def main() -> int:
    qmllint, source, build, qt_qml = sys.argv[1], *map(pathlib.Path, sys.argv[2:5])
    stub = graphical_effects_stub(build, qt_qml)
    failed, pending, files_seen = [], [], 0
    for qrc in sorted(build.glob("ui/*/.rcc/qmake_*.qrc")):
        folder = qrc.parent.parent.relative_to(build)
        files = sorted((source / folder / "qml").glob("*.qml"))
        if not files:
            continue
        files_seen += len(files)
        cmd = [qmllint, "--bare", "-I", str(build / "qml"), "-I", str(stub), "-I", str(qt_qml), *FLAGS]
        for res in sorted(qrc.parent.glob("*.qrc")):
            cmd += ["--resource", str(res)]
        cmd += ["--json", "-", *map(str, files)]
        out = subprocess.run(cmd, cwd=source / folder, capture_output=True, text=True)
        try:
            report = json.loads(out.stdout)
        except json.JSONDecodeError:
            print(out.stdout + out.stderr)
            return 1
        for f in report["files"]:
            name = str(pathlib.Path(f["filename"]).resolve().relative_to(source.resolve()))
            for w in f["warnings"]:
                if w["type"] != "warning":
                    continue
                line = f"{name}:{w.get('line', 0)}:{w.get('column', 0)}: {w['message']}"
                (pending if name in PENDING else failed).append(line)
    if files_seen == 0:
        print("no QML files found under", build)
        return 1
    for line in pending:
        print("pending:", line)
    for name in sorted(PENDING - {line.split(":", 1)[0] for line in pending}):
        print("clean now, take it off the pending list:", name)
    for line in failed:
        print("warning:", line)
    print(f"{files_seen} files, {len(failed)} warnings, {len(pending)} pending in {len(PENDING)} listed files")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
