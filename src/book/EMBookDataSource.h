#pragma once
// Gives the book its pictures and follows its turns. Called on the main thread.

#include <memory>

namespace platform::ui {
class Image;
}

class EMBookDataSource {
public:
    virtual ~EMBookDataSource();
    // The middle page's picture, asked for when the book is made.
    virtual std::shared_ptr<platform::ui::Image> imageForCurrentPage() = 0;
    // nullptr refuses a turn forward (or leaves the page beneath white when the book is made).
    virtual std::shared_ptr<platform::ui::Image> imageForNextPage() = 0;
    // nullptr refuses a turn back.
    virtual std::shared_ptr<platform::ui::Image> imageForPreviousPage() = 0;
    // After a finished turn; the book does not use the answers.
    virtual bool moveForward() = 0;
    virtual bool moveBack() = 0;
};
