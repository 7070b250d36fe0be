#pragma once

#include <QString>
#include <array>

struct AppContext;
class QWidget;

// The three further documents of a card: file names (no folder; empty means no document) and descriptions.
struct AttachmentSlots
{
    std::array<QString, 3> files;
    std::array<QString, 3> descriptions;

    bool operator==(const AttachmentSlots&) const = default;
};

// What attaching does when the attachments folder already holds a file of the picked document's name.
enum class ExistingName
{
    // The address archive: the user is asked whether to replace that file; No copies the document under a free name.
    AskToReplace,
    // The register: a registered document is never replaced nor adopted, so the copy takes a free name unasked.
    NeverReplace
};

namespace Attachments {

inline const QString kFolderName = QStringLiteral("Documenti_Allegati");

QString folderPath(const QString& programFolder);
// A name as stored on a card, cut at its first control character and then reduced to its last path component, so
// it can never point outside the folder; empty for a blank name and for "." or "..", which open and copy nothing.
QString documentName(const QString& storedName);
// `name`, or "name (2).ext", "name (3).ext" and so on, whichever `folder` does not hold yet (a link that leads
// nowhere holds its name too).
QString freeName(const QString& folder, const QString& name);

} // namespace Attachments

// Lets the user pick a document and copies it at once into the attachments folder; `existing` says what happens when
// a file there already has its name. Returns the text the name field holds afterwards: the name of the copy (the
// picked file's name as documentName() reduces it, or a free name after it), or `fieldText` unchanged when the user
// cancels, the name reduces to nothing or the copy fails. A failed copy is told in a warning and leaves nothing
// behind in the folder.
QString AttachDocument(const AppContext& context, QWidget* owner, const QString& fieldText,
                       ExistingName existing = ExistingName::AskToReplace);

// Opens the document of that name in the attachments folder with its associated program. Presence is not checked.
void OpenAttachedDocument(const AppContext& context, const QString& name);
