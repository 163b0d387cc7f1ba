/*
 * Turns a mail into one xdg-email command line and reports how that program ended. compose finds
 * the program, checks the recipients, flattens an HTML body to text, clears out old attachment
 * folders, writes the new attachments and only then launches, so a mail refused for its recipients
 * leaves no files behind. A failure before the launch is answered through MainThread::post, one
 * after it from the launcher's callback. The attachment folder outlives the call, because the mail
 * program may still read the files after xdg-email has ended.
 */
#include "platform/services/XdgMailComposer.h"

#include <stdlib.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainThread.h"
#include "platform/foundation/Paths.h"

namespace platform::services {

namespace {

constexpr const char* kProgram = "xdg-email";

// The text a reader of the HTML sees; a link's address follows its text unless the text is the address.
std::string plainTextFromHtml(const std::string& html) {
    QTextDocument document;
    document.setHtml(QString::fromStdString(html));
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) text += '\n';
        QString href;
        QString linkText;
        // Closes the link being collected. A link with text "Site" and address H becomes "Site
        // (H)"; one whose address is its text, or "mailto:" plus its text, gets nothing added.
        auto endLink = [&] {
            if (!href.isEmpty() && href != linkText && QString("mailto:" + linkText) != href) text += " (" + href + ")";
            href.clear();
            linkText.clear();
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            QTextCharFormat format = fragment.charFormat();
            QString fragmentHref = format.isAnchor() ? format.anchorHref() : QString();
            // Formatting inside a link splits it into several fragments with the same address, so
            // the link ends only when the address changes. This must come before the new
            // fragment's text is added, or the address would land behind the wrong words.
            if (fragmentHref != href) endLink();
            href = fragmentHref;
            if (!href.isEmpty()) linkText += fragment.text();
            text += fragment.text();
        }
        // A link that reaches the end of its block has no later fragment to close it.
        endLink();
    }
    // Qt keeps a <br/> as a line separator character inside the block, not as a new block.
    text.replace(QChar::LineSeparator, '\n');
    text.replace(QChar::Nbsp, ' ');
    return text.toStdString();
}

// What xdg-email takes as one address: it encodes one with "@", takes one starting with "mailto:" as
// it stands (with its own query) and one starting with "-" as an option.
bool isPlainAddress(const std::string& address) {
    // The search for "@" also turns away an empty address, so address[0] is there to read.
    if (address.find('@') == std::string::npos || address[0] == '-') return false;
    if (address.size() >= 7 && QString::fromStdString(address.substr(0, 7)).compare("mailto:", Qt::CaseInsensitive) == 0)
        return false;
    // The bytes are taken as unsigned so that UTF-8 bytes from 0x80 up pass; as signed chars they
    // would count as below 0x20.
    for (unsigned char c : address)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// "../x.jpg" -> "x.jpg"; a name already used in this mail gets a number in front.
std::string attachmentName(const std::string& fileName, std::set<std::string>& used) {
    std::string name = fileName.substr(fileName.find_last_of('/') == std::string::npos ? 0 : fileName.find_last_of('/') + 1);
    if (name.empty() || name == "." || name == "..") name = "attachment";
    std::string unique = name;
    // Three files called "a.jpg" become "a.jpg", "2-a.jpg" and "3-a.jpg". The number goes in front
    // so that the extension stays at the end.
    for (int n = 2; used.count(unique); ++n) unique = std::to_string(n) + "-" + name;
    used.insert(unique);
    return unique;
}

void removeOldFolders(const std::string& root) {
    namespace fs = std::filesystem;
    std::error_code error;
    auto limit = fs::file_time_type::clock::now() -
                 std::chrono::duration_cast<fs::file_time_type::duration>(
                     std::chrono::duration<double>(XdgMailComposer::kAttachmentKeepSeconds));
    // With the error code a root that does not exist yet gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(root, error)) {
        std::error_code entryError;
        // is_directory follows symbolic links, so links are ruled out separately and only real
        // folders are considered.
        if (!entry.is_directory(entryError) || entry.is_symlink(entryError)) continue;
        // On failure last_write_time returns the earliest possible time, which would look old; the
        // error check after it keeps such a folder.
        if (entry.last_write_time(entryError) < limit && !entryError) FileUtil::remove(entry.path().string());
    }
}

// The attachments' paths in a fresh folder that only this user can read.
std::optional<std::vector<std::string>> writeAttachments(const std::vector<MailAttachment>& attachments,
                                                         std::string& error) {
    std::string root = XdgMailComposer::attachmentsFolder();
    if (!FileUtil::createDirectories(root, &error)) return std::nullopt;
    // mkdtemp replaces the X's in place, so from then on pattern is the path of the new folder.
    std::string pattern = root + "/mail-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        error = "could not make a folder for the attachments";
        return std::nullopt;
    }
    std::vector<std::string> paths;
    std::set<std::string> used;
    for (const auto& attachment : attachments) {
        std::string path = pattern + "/" + attachmentName(attachment.fileName, used);
        if (!FileUtil::writeFileAtomically(path, attachment.data, &error)) {
            // One failed attachment gives up the whole folder: the mail goes with all its
            // attachments or not at all.
            FileUtil::remove(pattern);
            return std::nullopt;
        }
        paths.push_back(path);
    }
    return paths;
}

}  // namespace

XdgMailComposer::XdgMailComposer(std::shared_ptr<ProcessLauncher> launcher) : launcher_(std::move(launcher)) {}

std::string XdgMailComposer::attachmentsFolder() { return FileUtil::join(Paths::caches(), "Mail"); }

bool XdgMailComposer::canSendMail() { return !ProcessLauncher::findOnPath(kProgram).empty(); }

void XdgMailComposer::compose(const Mail& mail, Completion done) {
    // The posted call takes its own copy of done, since the reference held here ends with compose.
    auto fail = [&done](const std::string& error) {
        Log::line("Mail: " + error);
        MainThread::post([done, error] { done({MailOutcome::Failed, error}); });
    };
    std::string program = ProcessLauncher::findOnPath(kProgram);
    if (program.empty()) return fail("no mail program: xdg-email is not on the PATH");

    std::vector<std::string> recipients;
    for (const auto& recipient : mail.recipients) {
        if (recipient.empty()) continue;
        // One malformed recipient fails the whole mail; empty ones were merely skipped.
        if (!isPlainAddress(recipient)) return fail("a recipient is not a mail address");
        recipients.push_back(recipient);
    }

    std::vector<std::string> arguments{program, "--utf8"};
    if (!mail.subject.empty()) arguments.insert(arguments.end(), {"--subject", mail.subject});
    std::string body = mail.bodyIsHtml ? plainTextFromHtml(mail.body) : mail.body;
    // Tested after the conversion, because HTML that holds only tags can come out as empty text.
    if (!body.empty()) arguments.insert(arguments.end(), {"--body", body});

    removeOldFolders(attachmentsFolder());
    if (!mail.attachments.empty()) {
        std::string error;
        auto paths = writeAttachments(mail.attachments, error);
        if (!paths) return fail("could not write the attachments: " + error);
        for (const auto& path : *paths) arguments.insert(arguments.end(), {"--attach", path});
    }
    // The addresses follow all the options. With no "--" to separate them, the refusal of a
    // leading "-" in isPlainAddress is what keeps an address from being read as an option.
    arguments.insert(arguments.end(), recipients.begin(), recipients.end());

    launcher_->launch(arguments, [done](const ProcessLauncher::Outcome& outcome) {
        if (outcome.started && outcome.exitStatus == 0) return done({MailOutcome::Sent, {}});
        // Three cases: never started, ended with a status of its own (3 gives "xdg-email ended
        // with status 3"), or a negative status, where the launcher's error text tells what
        // happened.
        std::string error = !outcome.started          ? "could not start xdg-email: " + outcome.error
                            : outcome.exitStatus >= 0 ? "xdg-email ended with status " + std::to_string(outcome.exitStatus)
                                                      : "xdg-email " + outcome.error;
        Log::line("Mail: " + error);
        done({MailOutcome::Failed, error});
    });
}

}  // namespace platform::services
