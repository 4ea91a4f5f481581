// Surfaces shared by the widgets and the pictures: lacquered wood, silk,
// felt, paper, and the framed panel of the dialogs.
#pragma once

#include <cstdint>

#include "tools/lib/Raster.h"

namespace art {

// The palette of the controls and frames.
namespace ink {
inline const raster::Color kLacquer = raster::Rgb(0x5A1A12);  // deep red lacquer
inline const raster::Color kWood = raster::Rgb(0x3E2414);
inline const raster::Color kGold = raster::Rgb(0xE2B450);
inline const raster::Color kGoldDark = raster::Rgb(0x8A6420);
inline const raster::Color kAmberTop = raster::Rgb(0xF0B04A);
inline const raster::Color kAmberMid = raster::Rgb(0xC8701E);
inline const raster::Color kAmberBottom = raster::Rgb(0x8E4412);
inline const raster::Color kOutline = raster::Rgb(0x3A1606);
inline const raster::Color kIvory = raster::Rgb(0xF4ECD6);
inline const raster::Color kTeal = raster::Rgb(0x12393A);
inline const raster::Color kJade = raster::Rgb(0x1F6B4E);
}  // namespace ink

// Dark lacquered wood, grain running horizontally.
raster::Image Wood(int w, int h, uint32_t seed, raster::Color base);
// Fine woven silk in a colour.
raster::Image Silk(int w, int h, uint32_t seed, raster::Color base, float contrast = 1.0f);
// Soft felt with slow clouds.
raster::Image Felt(int w, int h, uint32_t seed, raster::Color base, float contrast = 1.0f);
// Rice paper with fibres.
raster::Image RicePaper(int w, int h, uint32_t seed, raster::Color base);

// A dialog panel: a lacquered wooden border of the given width with a gold
// hairline and an inner field of silk. Corner ornaments when ornate.
raster::Image Panel(int w, int h, int border, uint32_t seed, raster::Color field, bool ornate);

// A light vignette: darkens towards the edges by strength.
void Vignette(raster::Image& img, float strength);

}  // namespace art
