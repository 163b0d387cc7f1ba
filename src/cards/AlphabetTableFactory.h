#pragma once
// The alphabet table to open: the OpenGL one on a phone when "kFlipAnimation" names the book
// viewer ("EMEAGL…"), else the plain one. The main menu and the settings hub choose through it.
// Main thread only.

#include <memory>

namespace platform::ui {
class ViewController;
}

class AlphabetTableFactory {
public:
    // Whether the OpenGL table is the one to open now.
    static bool wantsOpenGLTable();
    static std::shared_ptr<platform::ui::ViewController> table();
};
