#pragma once
// The provider's notice (template 322): the whole of Affiche.ini, read-only,
// as plain text in a multi-line edit control.
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class CAffiche : public platform::ui::Dialog {
public:
    static constexpr uint32_t kTemplateId = 322;
    static constexpr uint32_t kTextControl = 1174;

    CAffiche();
    static platform::ui::DialogTemplate NoticeTemplate();

    std::string m_strText;
    // The notice as the control shows it, one entry a line.
    std::vector<std::string> Lines() const;

protected:
    bool OnInitDialog() override;
};
