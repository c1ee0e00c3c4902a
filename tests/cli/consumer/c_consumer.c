/* The installed C API from C: a symbol and its raster, as a user's program
 * builds them against <ecc200/ecc200_c.h> and libecc200_c. */
#include <ecc200/ecc200_c.h>

#include <stdio.h>

int main(void)
{
    ecc200_symbol* symbol = NULL;
    ecc200_error error;
    ecc200_image image;
    unsigned char* pixels = NULL;
    if (ecc200_encode((const unsigned char*)"Datamatrix", 10, NULL, &symbol, &error) != ECC200_OK) {
        puts(error.message);
        return 1;
    }
    if (ecc200_render_raster_alloc(symbol, NULL, &pixels, &image, &error) != ECC200_OK) {
        puts(error.message);
        ecc200_symbol_free(symbol);
        return 1;
    }
    printf("%d x %d, %d x %d pixels, %s\n", ecc200_symbol_rows(symbol), ecc200_symbol_cols(symbol), image.width,
           image.height, ecc200_version());
    ecc200_free(pixels);
    ecc200_symbol_free(symbol);
    return 0;
}
