#pragma once
// The key-letter dialog (template 190): the one-letter key and the menu name
// of a command placed on the user-defined tool bar. Only a Latin letter is
// taken; the caller reads the first character of m_strLetter after IDOK.
#include <string>

#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

class CLittleD : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 190;
    static constexpr uint32_t IDC_LETTER = 1062;
    static constexpr uint32_t IDC_NAME = 1064;

    explicit CLittleD(platform::ui::Window* parent = nullptr);
    static platform::ui::DialogTemplate LittleTemplate();

    std::string m_strLetter;
    std::string m_strName;  // preset by the caller

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    platform::ui::Edit m_editLetter;
};
