"""Zindrel's recipe: how every recording of the game is made and checked.

The commands beside this package (make-sounds, check-recordings,
check-intelligibility) are thin front ends to its modules:

    audio_tools      the one wrapper around sox, oggenc and oggdec
    dsp              levels, fades, the peak limiter and the trim of speech
    loudness         integrated loudness and the game's loudness plan
    synth, music     the effects, the menu music and the countdown
    wording, voice   wording tables and the speech engine they name
    rules            what the game itself says about its recordings,
                     asked of the built sound-pack tool
    render           make-sounds
    checks, signal_checks, reproduce, check_cli   check-recordings
    hearing, intelligibility                      check-intelligibility
"""
