// zenity's and kdialog's own ways of writing a title, a start file, filters and a
// message box's buttons.
#include "platform/dialog/ToolCommands.h"

#include "platform/text/SystemPath.h"
#include "platform/text/Text.h"

#include <algorithm>

namespace platform::dialog {

namespace {

// The Shift-JIS text up to its zero (or the whole buffer when it has none).
std::string_view zeroEnded(std::span<const char> buffer)
{
    const auto end = std::find(buffer.begin(), buffer.end(), '\0');
    return std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.begin()));
}

// Characters that a tool's filter syntax reads as separators become spaces.
std::string withSpaces(std::string text, std::string_view separators)
{
    std::replace_if(text.begin(), text.end(), [&](char c) { return separators.find(c) != std::string_view::npos; },
                    ' ');
    return text;
}

// A dialog kept over the game's window, in zenity's form and in kdialog's.
void attachForZenity(std::vector<std::string>& arguments, std::uint64_t parentWindow)
{
    if (parentWindow != 0) {
        arguments.push_back("--modal");
        arguments.push_back("--attach=" + std::to_string(parentWindow));
    }
}

void attachForKdialog(std::vector<std::string>& arguments, std::uint64_t parentWindow)
{
    if (parentWindow != 0) {
        arguments.push_back("--attach");
        arguments.push_back(std::to_string(parentWindow));
    }
}

} // namespace

ToolRequest toolRequestFor(const OpenFileRequest& request, std::uint64_t parentWindow, const std::string& currentDir)
{
    ToolRequest tool;
    tool.title = text::sjisToUtf8(request.title);
    tool.startPath = text::systemPath(zeroEnded(request.fileName));
    // A relative name starts from the current folder; absolute, it also never reads as an option.
    if (!tool.startPath.empty() && tool.startPath.front() != '/') {
        tool.startPath = currentDir + "/" + tool.startPath;
    }
    for (const FileFilter& filter : request.filters) {
        tool.filters.push_back({text::sjisToUtf8(filter.description), text::sjisToUtf8(filter.pattern)});
    }
    tool.parentWindow = parentWindow;
    return tool;
}

std::vector<std::string> zenityArguments(const ToolRequest& request)
{
    std::vector<std::string> arguments = {"zenity", "--file-selection", "--title=" + request.title};
    if (!request.startPath.empty()) {
        arguments.push_back("--filename=" + request.startPath);
    }
    attachForZenity(arguments, request.parentWindow);
    // "NAME | PATTERN PATTERN", the first one in force.
    for (const FileFilter& filter : request.filters) {
        arguments.push_back("--file-filter=" + withSpaces(filter.description, "|") + " | " +
                            withSpaces(filter.pattern, ";"));
    }
    return arguments;
}

std::vector<std::string> kdialogArguments(const ToolRequest& request)
{
    std::vector<std::string> arguments = {"kdialog", "--title", request.title};
    attachForKdialog(arguments, request.parentWindow);
    // One "PATTERN PATTERN|NAME" line a filter, the first one in force.
    std::string filterLines;
    for (const FileFilter& filter : request.filters) {
        if (!filterLines.empty()) {
            filterLines += '\n';
        }
        filterLines += withSpaces(filter.pattern, ";|\n") + "|" + withSpaces(filter.description, "\n");
    }
    arguments.push_back("--getopenfilename");
    arguments.push_back(request.startPath);
    arguments.push_back(filterLines);
    return arguments;
}

std::vector<std::string> zenityMessageArguments(const ToolMessage& message)
{
    // The text shows as it is, not read as Pango markup; the buttons say what SDL's box says.
    std::vector<std::string> arguments = {"zenity", message.withCancel ? "--question" : "--info",
                                          "--title=" + message.caption, "--text=" + message.text, "--no-markup",
                                          "--ok-label=OK"};
    if (message.withCancel) {
        arguments.push_back("--cancel-label=Cancel");
    }
    attachForZenity(arguments, message.parentWindow);
    return arguments;
}

std::vector<std::string> kdialogMessageArguments(const ToolMessage& message)
{
    std::vector<std::string> arguments = {"kdialog", "--title", message.caption};
    attachForKdialog(arguments, message.parentWindow);
    if (message.withCancel) {
        arguments.insert(arguments.end(), {"--yes-label", "OK", "--no-label", "Cancel", "--yesno", message.text});
    } else {
        arguments.insert(arguments.end(), {"--msgbox", message.text});
    }
    return arguments;
}

} // namespace platform::dialog
