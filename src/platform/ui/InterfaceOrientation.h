#pragma once
// Interface orientations are the phone platform's numbers: 1 portrait, 2 portrait upside down,
// 3 landscape right, 4 landscape left. Our windows turn between the two landscape ones only.

namespace platform::ui {

using InterfaceOrientation = int;
inline constexpr InterfaceOrientation kOrientationPortrait = 1;
inline constexpr InterfaceOrientation kOrientationPortraitUpsideDown = 2;
inline constexpr InterfaceOrientation kOrientationLandscapeRight = 3;
inline constexpr InterfaceOrientation kOrientationLandscapeLeft = 4;

inline bool isPortrait(InterfaceOrientation o) { return o == 1 || o == 2; }
inline bool isLandscape(InterfaceOrientation o) { return o == 3 || o == 4; }

}  // namespace platform::ui
