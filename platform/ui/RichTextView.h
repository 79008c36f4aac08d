#pragma once
// A read-only page of rich text (a subset of HTML) with its own scroll bars.
// It shows only what it is given: it follows no link and loads no picture or
// style sheet named by the page, so a page from outside cannot make it read
// local files.
#include <string>
#include <string_view>

#include "platform/ui/Control.h"

namespace platform::ui {

enum class TextCoding { Gbk, Utf8 };

class RichTextView : public Control {
public:
    void SetHtml(std::string_view html, TextCoding coding);
    void SetPlainText(std::string_view gbk);
    // What the page shows, without its markup (GBK).
    std::string PlainText() const;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
};

}  // namespace platform::ui
