/*
 * Decodes a whole bitmap, then fills a height field with grey levels row by row, advancing the
 * progress after each. The field can be coarser than the picture, taking one pixel in every k
 * along both axes.
 */
#include "PictureField.h"

#include "BinaryFile.h"
#include "ColorFnc.h"
#include "Picture.h"

namespace velmora {

HeightField ReadBitmapField(int fd, const std::string& path, FieldProgress& progress)
{
    BinaryFile file(fd, path);
    const DecodedPicture picture = DecodeBitmap(file);
    HeightField field(FieldShape{picture.width, picture.height, SampleType::UInt8});
    const int k = field.step();
    progress.total = std::uint64_t(field.height());
    for (int y = 0; y < field.height(); ++y) {
        std::uint8_t* out = field.Row(y);
        // With k = 4, field column 3 takes picture column 12.
        for (int x = 0; x < field.width(); ++x)
            out[x] = std::uint8_t(ColorToGrey(PictureColor32(picture, x * k, y * k)));
        progress.Advance();
    }
    return field;
}

} // namespace velmora
