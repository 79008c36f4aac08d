#pragma once
// The dialogs that edit keyword combinations and template names for the
// news settings: the one-line editor (a keyword or a template name), the
// new keyword combination and the keyword list of an existing one.
#include <array>
#include <cstdint>
#include <string>

#include "common/controls/BitmapButton.h"
#include "pages/Tree.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"

// The longest template name the dialogs accept, in bytes.
inline constexpr size_t kNewsTemplateNameBytes = 20;

// Keyword list text: every keyword followed by "/".
std::string JoinedKeywords(const platform::ui::ListBox& list);
// Whether an entry of the list begins with `text`, letter case ignored.
bool ListHasPrefix(const platform::ui::ListBox& list, const std::string& text);

class CDlgModifyKeywd : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 669;
    static constexpr uint32_t IDC_TEXT = 1301;
    static constexpr uint32_t IDC_LABEL = 1356;
    enum Mode { kNameMode = 0, kKeywordMode = 1 };

    explicit CDlgModifyKeywd(platform::ui::Window* parent = nullptr);

    int m_nMode = kKeywordMode;
    std::string m_strText;  // preset before the run, the result after OK
    platform::ui::Edit m_wndText;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::array<CBitmapButton, 2> m_Buttons;
};

class CDlgAddNewsKey : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 680;
    static constexpr uint32_t IDC_KEYWORDS = 1364;
    static constexpr uint32_t IDC_NAME = 1361;
    static constexpr uint32_t IDC_KEYWORD = 1301;
    static constexpr uint32_t IDC_EDIT = 1363;
    static constexpr uint32_t IDC_DELETE = 11004;
    static constexpr uint32_t IDC_ADD = 1362;

    explicit CDlgAddNewsKey(platform::ui::Window* parent = nullptr);

    std::string m_strName;
    std::string m_strKeywords;
    platform::ui::ListBox m_wndKeywords;
    platform::ui::Edit m_wndName;
    platform::ui::Edit m_wndKeyword;

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnOK() override;

private:
    void OnEdit();
    std::array<CBitmapButton, 5> m_Buttons;
};

class CDlgSetNewsKeywd : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 654;
    static constexpr uint32_t IDC_KEYWORDS = 1352;
    static constexpr uint32_t IDC_NAME = 1357;
    static constexpr uint32_t IDC_ADD = 1350;
    static constexpr uint32_t IDC_EDIT = 1351;
    static constexpr uint32_t IDC_DELETE = 11004;

    explicit CDlgSetNewsKeywd(platform::ui::Window* parent = nullptr);

    tag_news_template* m_pTemplate = nullptr;  // Not owned; set before the run.
    platform::ui::ListBox m_wndKeywords;

protected:
    bool OnInitDialog() override;
    bool OnCommand(uint32_t id, uint32_t notifyCode) override;
    void OnOK() override;

private:
    void OnAdd();
    void OnEdit();
    std::array<CBitmapButton, 5> m_Buttons;
};
