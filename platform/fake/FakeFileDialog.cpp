// Recording and answering open-file dialogs.
#include "platform/fake/FakeFileDialog.h"

#include "platform/Service.h"

#include <algorithm>

namespace platform::fake {

bool FakeFileDialog::getOpenFileName(dialog::OpenFileRequest& request)
{
    // The text ends at the first zero; in a buffer without one, find gives the end and the whole
    // buffer is taken.
    const auto end = std::find(request.fileName.begin(), request.fileName.end(), '\0');
    opened.push_back(OpenedFileDialog{request.owner, request.filters, std::string(request.fileName.begin(), end),
                                      request.fileName.size(), request.title, request.flags,
                                      request.defaultExtension});
    // Runs before an answer is taken, so the callback can still queue the answer to this very
    // call.
    if (whileOpen) {
        whileOpen(opened.back());
    }
    std::optional<std::string> answer;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    // The path needs one byte more for its zero: 9 characters need a buffer of 10. An answer that
    // does not fit is used up all the same, and the request's buffer stays untouched.
    if (!answer || answer->empty() || answer->size() + 1 > request.fileName.size()) {
        return false;
    }
    std::copy(answer->begin(), answer->end(), request.fileName.begin());
    request.fileName[answer->size()] = '\0';
    return true;
}

FakeFileDialog& fakeFileDialog()
{
    return static_cast<FakeFileDialog&>(Service<dialog::FileDialog>::get());
}

} // namespace platform::fake
