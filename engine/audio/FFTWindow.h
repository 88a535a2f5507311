#pragma once

namespace Engine {

// Window functions applied to the samples before the spectrum's transform. Each trades the width of a
// tone's peak (narrowest for Rectangular) against how much it leaks into far bins (least for
// BlackmanHarris).
enum class FFTWindow { Rectangular, Triangle, Hamming, Hanning, Blackman, BlackmanHarris };

inline constexpr int FFTWindowCount = 6;

// The enumeration name, as data and logs spell it.
const char* FFTWindowName(FFTWindow window);

}  // namespace Engine
