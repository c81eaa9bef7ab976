"""Loudness of a recording by ITU-R BS.1770 (K-weighted, gated), with libebur128.

One meter for the recipe and the checker, so that what make-sounds aims at is
what check-recordings measures.  A mono recording counts as dual mono, since
the game plays it on both speakers; a stereo one as left and right.

Integrated loudness needs at least one 400 ms gating block.  A recording
shorter than that (a single letter) is measured ungated over its whole
length, which is what the gated measure of a longer steady sound comes to.
"""
import ctypes
import ctypes.util
import math

import numpy as np

# The game's loudness plan, in LUFS (mono counted as dual mono).
SPEECH_LUFS = -17.0        # every spoken recording
SPEECH_TOLERANCE_LU = 1.0
# The menu music and the countdown stay at least this far under the speech.
UNDER_SPEECH_LU = 6.0
EFFECTS_OVER_SPEECH_LU = 3.0   # an effect may stand out, but no more than this over the speech

_MODE_I = (1 << 2) | (1 << 0)
_DUAL_MONO = 6
_BLOCK_S = 0.4


def _library():
    for name in ("libebur128.so.1", ctypes.util.find_library("ebur128")):
        if name:
            try:
                lib = ctypes.CDLL(name)
                break
            except OSError:
                continue
    else:
        raise OSError("libebur128 is not installed (apt-get install libebur128-1)")
    lib.ebur128_init.restype = ctypes.c_void_p
    lib.ebur128_init.argtypes = [ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    lib.ebur128_destroy.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
    lib.ebur128_set_channel.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int]
    lib.ebur128_add_frames_double.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double),
                                              ctypes.c_size_t]
    lib.ebur128_loudness_global.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double)]
    lib.ebur128_loudness_window.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                            ctypes.POINTER(ctypes.c_double)]
    return lib


_lib = None


def lufs(x, rate):
    """Loudness in LUFS of samples x (shape (n,) or (n, channels), floats in -1..1).

    -inf for silence."""
    global _lib
    if _lib is None:
        _lib = _library()
    x = np.ascontiguousarray(x if np.ndim(x) == 2 else np.reshape(x, (-1, 1)), dtype=np.float64)
    channels = x.shape[1]
    st = ctypes.c_void_p(_lib.ebur128_init(channels, rate, _MODE_I))
    if not st.value:
        raise MemoryError("ebur128_init failed")
    try:
        if channels == 1:
            _lib.ebur128_set_channel(st, 0, _DUAL_MONO)
        samples = x.ctypes.data_as(ctypes.POINTER(ctypes.c_double))
        if _lib.ebur128_add_frames_double(st, samples, len(x)):
            raise RuntimeError("ebur128_add_frames_double failed")
        out = ctypes.c_double()
        if len(x) >= _BLOCK_S * rate:
            err = _lib.ebur128_loudness_global(st, ctypes.byref(out))
        else:
            window_ms = max(1, int(len(x) * 1000 // rate))
            err = _lib.ebur128_loudness_window(st, window_ms, ctypes.byref(out))
        if err:
            raise RuntimeError("libebur128 could not measure (error %d)" % err)
        return out.value if math.isfinite(out.value) else -math.inf
    finally:
        _lib.ebur128_destroy(ctypes.byref(st))
