#pragma once
// The program's notices and questions, shown in its message box. Any thread
// may call them: a worker waits for the user-interface thread's answer, at
// most platform::ui::kWorkerAnswerWaitMs; past it the worker goes on with
// IDCANCEL and the box stays up for the user.
#include <string>

// A notice with one button; an empty caption keeps "警告".
void PromptMessage(const std::string& text, std::string caption = {});
// A question: button style 0 gives 确定 / 取消, any other 是 (Y) / 否 (N).
// IDOK for the left button, IDCANCEL for the right one, Esc or the close box.
int PromptChoice(const std::string& text, std::string caption = {}, int buttonStyle = 0);
