# The test files, program by program, that have no race to find: the
# ThreadSanitizer stage builds its programs without them and only compiles
# them without code (vyx_tests, cmake/VyxSubsystem.cmake); the AddressSanitizer
# stage builds and runs them as every other test file. Two lists a program:
# - vyx_one_thread_<program>: files whose tests start no thread;
# - vyx_bed_thread_only_<program> (below the first lists): files whose tests
#   start only their bed's own threads, the one working thread on which the
#   code under test runs (the window bed's "UI", a runner of the channel
#   runtime) and the system runtime's window-thread holder, which stays idle.
#   The test's thread hands every job to the working thread and waits until
#   the process is at rest again (the runner's `run`, the virtual clock's
#   drain, under the rest test's one lock), so no product object is ever used
#   by two threads at once. A file that also starts a product thread (a
#   component or active object of its own, the bus's thread, the device
#   manager, a script session, a second runner standing for another
#   component) is on no list, and so is, for each bed, the one of its files
#   that exercises the bed's hand-over most: the beds themselves stay under
#   ThreadSanitizer.
# The lists are kept by hand: a file comes off its list as soon as one of its
# tests starts a thread the list does not allow, which the AddressSanitizer
# stage checks (a listed file's test that starts one fails there, the
# thread counter preloaded: support/test_main.cpp); a new file that is on no
# list is built and run in both stages. How the files were found (each
# file's tests in a process of their own, its threads counted and named) and
# how to look for more: docs/test-costs.md.
set(vyx_one_thread_platform
  os/cache_hints_test.cpp os/system_path_test.cpp peg/l32_screen_test.cpp
  peg/peg_controls_test.cpp peg/peg_demo_screen_test.cpp peg/peg_desktop_input_test.cpp peg/peg_desktop_test.cpp
  peg/peg_drawing_test.cpp peg/peg_font_test.cpp peg/peg_image_convert_test.cpp peg/peg_png_test.cpp
  peg/peg_sincos_test.cpp peg/peg_thing_test.cpp peg/peg_window_test.cpp peg/reference_picture_test.cpp)
set(vyx_one_thread_core
  helpers/helpers_test.cpp helpers/number_text_test.cpp mmu/container_pool_collection_test.cpp
  mmu/pool_capacities_test.cpp mmu/pooled_test.cpp msbi/eby_stitch_data_test.cpp msbi/msg_types_test.cpp
  msbi/send_on_bus_test.cpp msgi/delivery_list_test.cpp msgi/msg_factory_test.cpp osswin32/global_allocation_test.cpp
  ver/version_info_test.cpp)
set(vyx_one_thread_system
  exm/exm_events_test.cpp exmi/exmi_events_test.cpp symi/sub_system_mgr_test.cpp tcs/log_decoder_test.cpp
  tcs/tcs_events_test.cpp tcsi/assertion_test.cpp thm/thread_owner_config_test.cpp)
set(vyx_one_thread_parameters
  pari/nullable_value_test.cpp pari/param_id_key_set_test.cpp pari/param_info_test.cpp pari/parameter_set_test.cpp
  pari/parameter_streamer_test.cpp pari/pool_handles_test.cpp pari/variant_test.cpp)
set(vyx_one_thread_io
  iopi/communication_channel_abstract_test.cpp iopi/current_table_strategies_test.cpp
  iopi/exception_handler_registry_test.cpp iopi/io_point_casts_test.cpp iopi/ramp_strategies_test.cpp
  iopi/stepper_ramp_single_step_test.cpp iopi/stepper_ramp_strategy_test.cpp iopmgr/io_point_mgr_test.cpp
  pdu/adjustment_table_test.cpp pdu/smart_map_test.cpp pdu/step_table_test.cpp)
set(vyx_one_thread_storage
  fsawin32/eeprom_archive_simulation_test.cpp fsawin32/file_access_factory_test.cpp pla/archive_check_test.cpp
  pla/archive_creator_registry_test.cpp pla/class_class_test.cpp pla/deflate_buffer_test.cpp
  pla/flash_file_archive_test.cpp pla/zip_file_container_test.cpp sdd/sdd_events_test.cpp sddi/logic_device_test.cpp
  sddi/node_name_test.cpp)
set(vyx_one_thread_emulator
  pfgwin32/display_items_test.cpp)
set(vyx_one_thread_hostlink
  spdi/spare_buffers_test.cpp spds/spd_frame_test.cpp)
set(vyx_one_thread_ui
  framework/uici/ui_confirmation_token_test.cpp framework/uici/ui_thing_test.cpp framework/uif/alignment_test.cpp
  framework/uif/bar_graph_test.cpp framework/uif/bitmap_animation_test.cpp framework/uif/bitmap_drawer_test.cpp
  framework/uif/bitmap_provider_test.cpp framework/uif/card_deck_test.cpp framework/uif/clickable_test.cpp
  framework/uif/color_test.cpp framework/uif/context_help_dialog_test.cpp framework/uif/derived_value_models_test.cpp
  framework/uif/dialog_test.cpp framework/uif/fader_test.cpp framework/uif/font_provider_test.cpp
  framework/uif/html_item_test.cpp framework/uif/html_layout_test.cpp framework/uif/html_panel_test.cpp
  framework/uif/list_test.cpp framework/uif/loadable_bitmap_provider_test.cpp framework/uif/model_test.cpp
  framework/uif/numeric_text_model_test.cpp framework/uif/presentation_models_test.cpp
  framework/uif/reference_counted_test.cpp framework/uif/small_obj_allocator_test.cpp
  framework/uif/streamed_bitmap_provider_test.cpp framework/uif/style_test.cpp framework/uif/text_layout_test.cpp
  framework/uif/text_provider_test.cpp framework/uif/value_button_test.cpp framework/uif/value_model_test.cpp
  framework/uif/visual_aspect_test.cpp framework/uif/widget_drawing_test.cpp framework/uif/widget_test.cpp
  framework/uuiwin32/key_translation_test.cpp framework/uuiwin32/peg_win_screen_32bit_test.cpp
  main/uicmirel1/change_run_mode_test.cpp main/uicmirel1/ng2_fonts_test.cpp
  main/uicmirel1/uic_mirel1_sub_app_choice_test.cpp main/uicmirel1/win_developer_test.cpp
  service/uicsim/sim_lines_test.cpp sewing/uicsew/stitch_snapshot_test.cpp sewing/uicsew/uicsew_events_test.cpp
  util/uicutil/font_file_test.cpp util/uicutil/trace_log_test.cpp util/uicutil/uicutil_events_test.cpp
  windows/setup/setup_looks_test.cpp windows/sewing/sewing_looks_test.cpp windows/stitchregulator/klv_looks_test.cpp
  windows/tree_file_test.cpp)

# Bed threads only (see above). Of the core, system, parameters and I/O files
# the first of each runs everything on the test's thread (the system
# runtime's window-thread holder is the only thread it starts); the others,
# and those of the scripts, the main drive, the storage, the host link and
# the emulator, run the code under test on one runner of the channel runtime
# (the script bed's, the main drive bed's, the emulator bed's). Each of these
# beds keeps files that start product threads or a second runner beside it,
# which the stage still builds and runs.
set(vyx_bed_thread_only_core
  msbi/sew_stitches_test.cpp msgi/msg_tracer_test.cpp)
set(vyx_bed_thread_only_system
  exmi/exception_test.cpp exmi/exmi_messages_test.cpp symi/run_modes_test.cpp)
set(vyx_bed_thread_only_parameters
  pari/param_change_check_test.cpp pari/param_messages_test.cpp)
set(vyx_bed_thread_only_io
  uhd/uhd_events_test.cpp iopi/diagnostic_stepper_test.cpp iopi/io_script_cmds_test.cpp
  uhd/input_pollers_test.cpp)
set(vyx_bed_thread_only_scripts
  cmdi/calculation_test.cpp cmdi/cmd_control_test.cpp cmdi/cmd_copy_file_test.cpp cmdi/cmd_factory_test.cpp)
set(vyx_bed_thread_only_maindrive
  ums/brake_pwm_test.cpp ums/drive_test.cpp ums/hammer_observer_test.cpp ums/min_time_manager_test.cpp
  ums/speed_ramp_test.cpp)
set(vyx_bed_thread_only_storage
  fsacmd/fsa_commands_test.cpp)
set(vyx_bed_thread_only_hostlink
  spdi/spd_messages_test.cpp spds/communication_message_broker_test.cpp)
set(vyx_bed_thread_only_emulator
  pfe/board_points_test.cpp pfe/expression_kinds_test.cpp pfe/expression_namespace_test.cpp pfe/registry_test.cpp
  pfe/stepper_point_test.cpp)
# Left on no list, one a bed: windows/service/svc_info_group_test.cpp (the
# service window's bed), windows/service/svc_page_looks_test.cpp (the service
# look screen), sewing/uicsew/stitch_editor_test.cpp (the stitch editor's),
# util/uicutil/param_settings_actions_test.cpp (the bus runtime) and
# util/uicutil/win_msg_box_test.cpp (the message box runtime); the window bed,
# the setup window's and the system window's beds and the channel runtime keep
# files that start product threads as well.
set(vyx_bed_thread_only_ui
  main/uicmirel1/action_calibrate_touch_test.cpp main/uicmirel1/action_context_help_test.cpp
  service/uicsrc/service_records_test.cpp sewing/uicsew/stitch_editor_drawing_test.cpp
  sewing/uicsew/stitch_editor_writer_test.cpp util/uicutil/action_alter_parameter_test.cpp
  util/uicutil/bitmap_stream_factory_test.cpp util/uicutil/favorite_function_test.cpp
  util/uicutil/file_container_model_test.cpp util/uicutil/model_text_test.cpp
  util/uicutil/observables_models_test.cpp util/uicutil/param_list_models_test.cpp
  util/uicutil/param_to_bitmap_model_test.cpp util/uicutil/param_tracker_test.cpp util/uicutil/skins_test.cpp
  util/uicutil/small_models_test.cpp util/uicutil/sym_mode_actions_test.cpp util/uicutil/ui_data_set_test.cpp
  util/uicutil/visual_style_factory_test.cpp windows/embroidery/ptpam_test.cpp
  windows/service/svc_adjust_group_test.cpp windows/service/svc_display_group_test.cpp
  windows/service/svc_dressers_test.cpp windows/service/svc_embroidery_group_test.cpp
  windows/service/svc_looks_test.cpp windows/service/svc_pages_gallery_test.cpp
  windows/service/svc_sensor_motor_groups_test.cpp windows/service/svc_signals_group_test.cpp
  windows/service/svc_trace_log_test.cpp windows/service/win_service_test.cpp
  windows/setup/setup_choice_pages_test.cpp windows/setup/setup_info_pages_test.cpp
  windows/setup/setup_look_screen_test.cpp windows/setup/setup_setting_pages_test.cpp
  windows/setup/win_setup_test.cpp)
