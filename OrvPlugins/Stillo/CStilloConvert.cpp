// The conversion: one picture in, one picture body and a preview out.
#include "CStillo.h"

#include "Documents/CDocumentPicture.h"
#include "Picture/FourGreys.h"
#include "Picture/PicturePacking.h"
#include "Picture/PictureParameters.h"
#include "Util/AllocationFailure.h"
#include "Util/Assert.h"

#include <QCoreApplication>

namespace {
// The most an EMS message carries of a picture.
const int kEmsPictureBytes = 128;

// Picks the body mode: greys only where they are wanted and the picture plainly needs them. A
// two-colour table, like a GIF's, is monochrome even in colour, since colorCount() is 2 and
// depth() is 8.
PictureBody::Mode ChooseMode(const QImage& prepared, bool greyWanted)
{
    // Greys only where they were asked for and the screen shows them.
    if (!greyWanted)
        return PictureBody::Monochrome;
    if (prepared.allGray()) {
        if (prepared.colorCount() == 2)
            return PictureBody::Monochrome;
        // A grey picture is worth greys from its third grey value on.
        const bool manyGreys = FourGreys::CountUsedGreys(prepared) >= 3;
        // For an all-grey picture, a 32-bit image has no colour table, so its depth above 8 lets
        // three used greys through. An 8-bit image needs more than two table entries.
        return manyGreys && (prepared.colorCount() > 2 || prepared.depth() > 8) ? PictureBody::Grey
                                                                                : PictureBody::Monochrome;
    }
    if (prepared.colorCount() <= 2 && prepared.depth() <= 8)
        return PictureBody::Monochrome;
    return PictureBody::Grey;
}

// Monochrome bytes are height times width rounded up to eighths. For example, 72 x 14 gives 14 * 9
// = 126 and fits, 64 x 16 gives exactly 128, and 65 x 16 gives 16 * 9 = 144 and fails.
bool FitsEms(const QSize& size)
{
    return size.height() * ((size.width() - 1) / 8 + 1) <= kEmsPictureBytes;
}
} // namespace

bool CStillo::Convert(CDocument* document)
{
    ASSERT(document && document->GetDocType() == CDocument::PICTURE);
    ASSERT(GetParameters());
    ASSERT(GetProfile());
    if (!document || document->GetDocType() != CDocument::PICTURE || !GetParameters() || !GetProfile())
        return false;

    // A preview the host did not take over is the converter's to free; a
    // failed conversion leaves none.
    delete mpPreviewDocument;
    mpPreviewDocument = nullptr;
    const QImage& source = static_cast<CDocumentPicture*>(document)->GetImage();
    // A null source is not copied, and Checked guards the copy's allocation. An empty result from
    // Prepare ends in the internal-error branch below.
    const QImage picture = source.isNull() ? QImage() : AllocationFailure::Checked(source.copy());
    const QImage prepared = PicturePacking::Prepare(picture);
    if (prepared.isNull()) {
        LogMessage("id_internal_error");
        return false;
    }
    const PictureParameters::Settings settings = PictureParameters::Read(GetParameters(), GetProfile());
    // The mode is settled before the size checks because the EMS test after them depends on it.
    const PictureBody::Mode mode = ChooseMode(prepared, settings.bGreyWanted);

    // Each rejected size logs its own message and returns before anything is appended, so no body
    // and no preview are left.
    switch (PictureParameters::CheckSize(prepared.size(), GetProfile())) {
    case PictureParameters::SizeFits:
        break;
    case PictureParameters::SizeEmpty:
        LogMessage("id_picture_small");
        return false;
    case PictureParameters::SizeOverBody:
        LogMessage("id_picture_big");
        return false;
    case PictureParameters::SizeTooWide:
        LogMessage("id_width_too_big");
        return false;
    case PictureParameters::SizeTooHigh:
        LogMessage("id_height_too_big");
        return false;
    }
    // EMS output needs both a monochrome mode and a body of at most 128 bytes.
    if (settings.bEmsCompatible && (mode != PictureBody::Monochrome || !FitsEms(prepared.size()))) {
        LogMessage("id_picture_not_ems");
        return false;
    }

    PicturePacking::Output packed;
    // Monochrome packing is given white as the background. Only grey packing receives the mask
    // setting, so a monochrome body never carries one.
    const PicturePacking::Result result = mode == PictureBody::Monochrome
                                              ? PicturePacking::PackMonochrome(prepared, qRgb(255, 255, 255), packed)
                                              : PicturePacking::PackGrey(prepared, settings.bMask, packed);
    if (result != PicturePacking::Packed) {
        LogMessage("id_internal_error");
        return false;
    }
    const int raw_data_size = PictureBody::Size(mode, settings.bMask, prepared.size());
    ASSERT_TEXT(packed.body.size() == raw_data_size, "mIndex == raw_data_size");
    // The body is kept even if no preview can be made. A missing preview is only logged and still
    // returns true.
    mRawDataList.append(packed.body);

    mpPreviewDocument = nullptr;
    if (packed.preview.isNull())
        LogMessage("id_impossible_to_generate");
    else
        mpPreviewDocument = new CDocumentPicture(packed.preview);

    emit SetProgress(QString(), 100);
    // Events are pumped only when an application object exists, so the call also works without
    // one.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    return true;
}
