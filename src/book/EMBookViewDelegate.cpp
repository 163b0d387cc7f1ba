/*
 * Gives the delegate's optional calls their defaults: the touch and drag calls do nothing, and
 * pageButtonAction answers an unset action whatever the name. An owner still has to supply the
 * three pure calls itself.
 */
#include "book/EMBookViewDelegate.h"

EMBookViewDelegate::~EMBookViewDelegate() = default;

TargetAction<EMEAGLPageView*> EMBookViewDelegate::pageButtonAction(const std::string&) { return {}; }
void EMBookViewDelegate::draggingBegan(EMEAGLBookView&) {}
void EMBookViewDelegate::touchesBegan(const platform::ui::TouchSet&, const platform::ui::Event&, EMEAGLBookView&) {}
void EMBookViewDelegate::touchesMoved(const platform::ui::TouchSet&, const platform::ui::Event&, EMEAGLBookView&) {}
void EMBookViewDelegate::touchesCancelled(const platform::ui::TouchSet&, const platform::ui::Event&, EMEAGLBookView&) {}
void EMBookViewDelegate::touchesEnded(const platform::ui::TouchSet&, const platform::ui::Event&, EMEAGLBookView&) {}
