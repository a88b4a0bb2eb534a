/*
 * Asks the user before a file is overwritten or a result larger than the phone allows is kept, and
 * writes the preview files of a converted document. In command-line mode neither question is asked
 * and both count as yes. SaveResult picks the preview kind from the document type and builds each
 * name with MakePreviewFileName. It then hands a writing function to SavePreviewFile, which checks
 * the optional name guard, logs the name and sends any failure to ReportFailedSave.
 */
#include "CResultFiles.h"
#include "CEngineHost.h"
#include "Documents/CDocumentAnimation.h"
#include "Documents/CDocumentPicture.h"
#include "EngineSupport.h"
#include "Parameters/CProfile.h"
#include "Util/SafeFileWrite.h"
#include "Wave/CDocumentWave.h"
#include <QFileDevice>
#include <QFileInfo>

namespace {

// These are the positions of the captions in the order they are passed to Ask; NO is also given
// for both of Ask's last two arguments.
enum
{
    YES = 0,
    NO = 1
};

} // namespace

CResultFiles::CResultFiles(CEngineHost& host) : m_Host(host) {}

B32 CResultFiles::AskOverwrite(const QString& path)
{
    // A file that does not exist needs no question, and the command line overwrites without
    // asking.
    if (!QFileInfo::exists(path) || m_Host.IsCommandLineMode())
        return 1;
    const int answer = m_Host.GetUserPrompt().Ask(Message("id_warning"), Message("id_already_exists", path),
                                                  {Message("id_yes_caption"), Message("id_no_caption")}, NO, NO);
    return answer == YES ? 1 : 0;
}

B32 CResultFiles::ConfirmMediaSize(CProfile* profile, const QString& file, uint32_t size)
{
    // Without a profile, at or below the profile's maximum, or on the command line, the size is
    // accepted without asking.
    if (!profile || size <= uint32_t(profile->GetMaxMediaSize()) || m_Host.IsCommandLineMode())
        return 1;
    const int answer =
        m_Host.GetUserPrompt().Ask(Message("id_warning"), Message("id_media_toobig", file, profile->GetMobileName()),
                                   {Message("id_yes_caption"), Message("id_no_caption")}, NO, NO);
    return answer == YES ? 1 : 0;
}

int CResultFiles::GetPreviewKind(int documentType)
{
    switch (documentType) {
    case CDocument::PICTURE:
        return PICTURE_PREVIEW;
    case CDocument::ANIMATION:
        return ANIMATION_PREVIEW;
    case CDocument::WAVE:
        return WAVE_PREVIEW;
    default:
        return NO_PREVIEW;
    }
}

// For example, base "pic" and middle "_a" give "pic_preview_a_2.BMP" for animation frame 2 and
// "pic_preview_a.WAV" for a wave. Every kind other than wave ends in ".BMP".
QString CResultFiles::MakePreviewFileName(const QString& base, int kind, const QString& middle, int number)
{
    QString name = base + QStringLiteral("_preview") + middle;
    if (kind == ANIMATION_PREVIEW)
        name += QStringLiteral("_%1").arg(number);
    return name + (kind == WAVE_PREVIEW ? QStringLiteral(".WAV") : QStringLiteral(".BMP"));
}

bool CResultFiles::SavePreviewFile(const QString& name,
                                   const std::function<bool(const QString&, QString* reason)>& save)
{
    // A name the guard refuses returns false with nothing logged or reported.
    if (m_NameGuard && !m_NameGuard(name))
        return false;
    m_Host.Log(Message("id_saving_file", name) + QLatin1Char('\n'));
    QString reason;
    if (save(name, &reason))
        return true;
    ReportFailedSave(name, reason);
    return false;
}

void CResultFiles::ReportFailedSave(const QString& file, const QString& reason)
{
    m_Host.Log(Message("id_saving_failed_because", file, reason) + QLatin1Char('\n'));
    // On the command line a report is a line of the log, which has just said it.
    if (!m_Host.IsCommandLineMode())
        m_Host.Report(0, Message("id_warning"), Message("id_failed_to_save", file, reason));
}

// With no preview, or a type without a preview kind, there is nothing to write and the save counts
// as done.
B32 CResultFiles::SaveResult(CDocument* preview, const QString& base, const QString& middle)
{
    if (!preview)
        return 1;
    // The type names the document's class; it was made by the same SDK classes in the plug-in.
    switch (preview->GetDocType()) {
    case CDocument::WAVE: {
        auto* wave = static_cast<CDocumentWave*>(preview);
        return SavePreviewFile(MakePreviewFileName(base, WAVE_PREVIEW, middle, 0),
                               [wave](const QString& file, QString* reason) {
                                   // Only the wave is written through a device that
                                   // WriteFileSafely opens; pictures and frames save themselves by
                                   // name.
                                   return WriteFileSafely(
                                       file, [wave](QFileDevice& made) { return wave->SaveInputWave(made); }, reason);
                               });
    }
    case CDocument::PICTURE: {
        const auto* picture = static_cast<CDocumentPicture*>(preview);
        return SavePreviewFile(MakePreviewFileName(base, PICTURE_PREVIEW, middle, 0),
                               [picture](const QString& file, QString* reason) { return picture->Save(file, reason); });
    }
    case CDocument::ANIMATION: {
        const auto* animation = static_cast<CDocumentAnimation*>(preview);
        // Frames are written in order, and the first that fails stops the save with 0 while the
        // frames already written stay on disk. With no frames the save returns 1.
        for (int frame = 0; frame < animation->GetAnimationFrameCount(); ++frame) {
            if (!SavePreviewFile(MakePreviewFileName(base, ANIMATION_PREVIEW, middle, frame),
                                 [animation, frame](const QString& file, QString* reason) {
                                     return animation->SaveFrame(file, frame, reason);
                                 }))
                return 0;
        }
        return 1;
    }
    default:
        return 1;
    }
}
