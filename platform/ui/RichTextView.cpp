/*
 * Shows HTML or plain text in a QTextBrowser. CreateWidget turns link opening off, and PageBrowser
 * answers each resource request with an empty value. The text methods fetch the browser from
 * Widget() on every call.
 */
#include "platform/ui/RichTextView.h"

#include <QTextBrowser>
#include <QVariant>

#include "platform/ui/HostWidget.h"
#include "platform/ui/QtText.h"

namespace platform::ui {

namespace {

class PageBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // NOTE: Qt would read a relative or file: address from the disk.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

QTextBrowser* AsBrowser(QWidget* widget) { return dynamic_cast<QTextBrowser*>(widget); }

}  // namespace

QWidget* RichTextView::CreateWidget(QWidget* parentWidget) {
    auto* browser = new HostWidget<PageBrowser>(this, parentWidget);
    // Keeps the browser from replacing the page when a link is clicked.
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    browser->setReadOnly(true);
    return browser;
}

// Without a widget the text is dropped, not kept for later, so the control must be created first.
void RichTextView::SetHtml(std::string_view html, TextCoding coding) {
    QTextBrowser* browser = AsBrowser(Widget());
    if (!browser) return;
    const QString text = coding == TextCoding::Utf8 ? QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size()))
                                                    : ToQString(html);
    browser->setHtml(text);
}

void RichTextView::SetPlainText(std::string_view gbk) {
    if (QTextBrowser* browser = AsBrowser(Widget())) browser->setPlainText(ToQString(gbk));
}

// Gives an empty string both for an empty page and when there is no widget.
std::string RichTextView::PlainText() const {
    QTextBrowser* browser = AsBrowser(Widget());
    return browser ? FromQString(browser->toPlainText()) : std::string();
}

}  // namespace platform::ui
