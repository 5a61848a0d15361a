/*
 * Fills a page from imageAtIndex, passing on a null picture too.
 */
#include "Views/PlexoPhotoBrowserDataSource.h"

#include "Views/PlexoPhotoView.h"

void PlexoPhotoBrowserDataSource::imageAtIndex_photoView(int64_t index, PlexoPhotoView& page)
{
    page.setImage(imageAtIndex(index));
}
