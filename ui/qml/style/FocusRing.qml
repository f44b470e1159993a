// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Kavrin.Ui

// The keyboard focus mark of a control: a blue continuous outline just inside its face.
ContinuousShape {
    property Item target
    visible: target && target.visualFocus === true
    color: "transparent"
    strokeColor: LPStyle.markBlue
    strokeWidth: 2
}
