/*
 * Imports a one-image GIF as a picture, refusing an oversized header screen with its dimensions
 * before anything is decoded.
 */
#include "CLumraStatic.h"

#include "GifImport.h"

#include "Documents/CDocumentPicture.h"

CDocument* CLumraStatic::Import(const QByteArray& rawData)
{
    QSize screen;
    if (GifScreenTooLarge(rawData, screen)) {
        ReportMessage(PictureTooLargeId, QString::number(screen.width()), QString::number(screen.height()));
        return nullptr;
    }
    return DocumentOrFailure(ImportGifPicture(rawData));
}
