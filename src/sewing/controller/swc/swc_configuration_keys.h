// The stored keys of the sewing controller's configuration, in the order of
// the stored form, each with its member type and its value after
// construction. One list serves the members, the getters, the description
// to the streamer and the tests, so the four can never disagree.
//
// SWC_CONFIGURATION_KEY(type, key, default) is a key with a getter;
// SWC_CONFIGURATION_STORED_KEY(type, key, default) one that is only stored
// (nothing in the system reads it through the configuration).
#pragma once

// The caller passes two macros: K for keys with a getter, S for the others; passing the same macro
// twice treats all keys alike. Nothing separates the entries, so each macro must bring its own
// semicolon or operator. `K(std::int32_t, ScalingDelayTime, 100)` yields the member
// `myScalingDelayTime = 100`, the getter `getScalingDelayTime()` and the stored name
// "ScalingDelayTime", so renaming a key changes all three. Moving an entry changes the order
// handed to the streamer. Every line but the last needs its trailing backslash, and a `//` comment
// inside the list would swallow the entries after it, because lines are joined before comments are
// removed.
#define SWC_CONFIGURATION_KEYS(K, S)                                                    \
  K(bool, SendParameterAnyway, false)                                                   \
  K(bool, EnableGetSeparatedCoords, false)                                              \
  K(bool, EnableElementTreeProcessor, false)                                            \
  K(bool, HandleReverseSewingImmediately, false)                                        \
  K(bool, HandleBacksteppingImmediately, false)                                         \
  S(bool, UseOnTheFlyElongationAndDensity, false)                                       \
  S(bool, UseElongationAndDensity, false)                                               \
  K(bool, UseRealAbsXMaxStroke, false)                                                  \
  K(bool, UseMsgQueue, false)                                                           \
  K(bool, UseEventsForNotifyImmediatelyBeforeStart, false)                              \
  K(std::int32_t, ElongationProcessDelayTimeInMs, 300)                                  \
  K(float, DragAndDropRegularSize, 10.0F)                                               \
  K(bool, WantFadeAndBreak, false)                                                      \
  K(bool, WantGetSnapShot, false)                                                       \
  K(bool, HotSnapShotNotificationEnabled, false)                                        \
  K(std::uint16_t, NotificationTimeOutMsgParameterChangedQueue, 333)                    \
  K(std::uint16_t, NotificationTimeOutSnapShotEnabled, 333)                             \
  K(std::uint16_t, NotificationTimeOutSnapShotDisabled, 100)                            \
  K(bool, IgnoreSpeedRestrictions, false)                                               \
  K(bool, SpeedCheckRequired, false)                                                    \
  K(std::uint16_t, NeedleBarClutchSpeedRestriction, 1200)                               \
  K(float, BalanceXResolution, 0.0F)                                                    \
  K(float, BalanceYResolution, 0.0F)                                                    \
  K(float, RestrictedRangeXTolerance, 0.0F)                                             \
  K(float, RestrictedRangeYTolerance, 0.0F)                                             \
  K(bool, SetNeedleBarClutchInvolvedAlways, false)                                      \
  K(std::string, TriggerPointForAbsoluteCoordsProcessing, "FFY_Enable")                 \
  K(std::string, TriggerPointForRelativeCoordsProcessing, "NPX_Enable")                 \
  K(std::int32_t, ScalingDelayTime, 100)                                                \
  K(bool, ScalingDelayAscendingActive, false)                                           \
  K(bool, ScalingDelayDescendingActive, false)                                          \
  K(bool, MappingSewThreadTensionToVyxThreadTensionIsActive, false)                     \
  K(bool, MappingSewPresserFootPressureToVyxPresserFootPressureIsActive, false)         \
  K(std::uint16_t, BackSteppingHistorySize, 100)                                        \
  K(bool, NotifyDifferentMaxTraversingRangeOnly, false)                                 \
  K(std::string, TestPin1, "")                                                          \
  K(std::string, TestPin2, "")                                                          \
  K(bool, UseOldRezNotification, false)                                                 \
  K(bool, UseTieUpSecuringStitchesAfterThreadCutter, false)                             \
  K(bool, FitScaleXToResolution, false)                                                 \
  K(bool, FitScaleYToResolution, false)                                                 \
  K(bool, FitCuttingSpaceWidthToResolution, false)                                      \
  K(bool, FitScaleXToGUIResolution, false)                                              \
  K(float, ScaleXGUIResolution, 0.0F)                                                   \
  K(bool, FitScaleYToGUIResolution, false)                                              \
  K(float, ScaleYGUIResolution, 0.0F)                                                   \
  K(bool, FitCuttingSpaceWidthToGUIResolution, false)                                   \
  K(float, CuttingSpaceWidthGUIResolution, 0.0F)                                        \
  K(bool, UseDefaultThreadTension, false)                                               \
  K(float, DefaultThreadTension, 0.0F)                                                  \
  K(std::string, DefaultThreadTensionShifter, "")                                       \
  K(float, DefaultThreadTensionShifterEmphasis, 0.0F)                                   \
  K(float, EmpiricalTTShifterOffsetForNeedleBarStrokeMm0, 0.0F)                         \
  K(float, EmpTTShifterOffsetFNBStrokeMm1, 0.0F)                                        \
  K(float, EmpTTShifterOffsetFNBStrokeMm2, 0.0F)                                        \
  K(float, EmpTTShifterOffsetFNBStrokeMm3, 0.0F)                                        \
  K(float, EmpTTShifterOffsetFNBStrokeMm4, 0.0F)                                        \
  K(float, EmpTTShifterOffsetFNBStrokeMm5, 0.0F)                                        \
  K(float, EmpTTShifterOffsetFNBStrokeMm6, 0.0F)                                        \
  K(float, EmpTTShifterOffsetFNBStrokeMm7, 0.0F)                                        \
  K(float, EmpTTShifterOffsetFNBStrokeMm8, 0.0F)                                        \
  K(float, EmpTTShifterOffsetFNBStrokeMm9, 0.0F)                                        \
  K(bool, StepStitchTTShifterOffsetInterpolated, false)                                 \
  K(bool, StepStitchTTShifterIsEnabled, false)                                          \
  K(float, StepStitchTTShifterOffsetSL0_0, 0.0F)                                        \
  K(float, StepStitchTTShifterOffsetSL0_3, 0.0F)                                        \
  K(float, StepStitchTTShifterOffsetSL0_5, 0.0F)                                        \
  K(float, StepStitchTTShifterOffsetSL1_0, 0.0F)                                        \
  K(float, StepStitchTTShifterOffsetSL1_5, 0.0F)                                        \
  K(float, StepStitchTTShifterOffsetSL2_0, 0.0F)                                        \
  K(float, StepStitchTTShifterOffsetSL2_5, 0.0F)                                        \
  K(float, StepStitchTTShifterOffsetSL3_0, 0.0F)                                        \
  K(float, StepStitchTTShifterOffsetSL4_0, 0.0F)                                        \
  K(float, StepStitchTTShifterOffsetSL5_0, 0.0F)                                        \
  K(float, StepStitchTTShifterOffsetSL6_0, 0.0F)                                        \
  K(bool, PracticalStitchTTShifterOffsetInterpolated, false)                            \
  K(bool, PracticalStitchTTShifterIsEnabled, false)                                     \
  K(float, PracticalStitchTTShifterOffsetSB0, 0.0F)                                     \
  K(float, PracticalStitchTTShifterOffsetSB1, 0.0F)                                     \
  K(float, PracticalStitchTTShifterOffsetSB2, 0.0F)                                     \
  K(float, PracticalStitchTTShifterOffsetSB3, 0.0F)                                     \
  K(float, PracticalStitchTTShifterOffsetSB4, 0.0F)                                     \
  K(float, PracticalStitchTTShifterOffsetSB5, 0.0F)                                     \
  K(float, PracticalStitchTTShifterOffsetSB6, 0.0F)                                     \
  K(float, PracticalStitchTTShifterOffsetSB7, 0.0F)                                     \
  K(float, PracticalStitchTTShifterOffsetSB8, 0.0F)                                     \
  K(float, PracticalStitchTTShifterOffsetSB9, 0.0F)                                     \
  K(bool, DecorativeStitchTTShifterOffsetInterpolated, false)                           \
  K(bool, DecorativeStitchTTShifterIsEnabled, false)                                    \
  K(float, DecorativeStitchTTShifterOffsetSB0, 0.0F)                                    \
  K(float, DecorativeStitchTTShifterOffsetSB1, 0.0F)                                    \
  K(float, DecorativeStitchTTShifterOffsetSB2, 0.0F)                                    \
  K(float, DecorativeStitchTTShifterOffsetSB3, 0.0F)                                    \
  K(float, DecorativeStitchTTShifterOffsetSB4, 0.0F)                                    \
  K(float, DecorativeStitchTTShifterOffsetSB5, 0.0F)                                    \
  K(float, DecorativeStitchTTShifterOffsetSB6, 0.0F)                                    \
  K(float, DecorativeStitchTTShifterOffsetSB7, 0.0F)                                    \
  K(float, DecorativeStitchTTShifterOffsetSB8, 0.0F)                                    \
  K(float, DecorativeStitchTTShifterOffsetSB9, 0.0F)
