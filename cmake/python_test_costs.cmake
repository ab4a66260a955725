# Seconds the long Python cases take, in the release build and in the sanitizer build, as
# ctest's COST: the costliest start first. A case not named here costs 1; see
# python_tests.cmake.
set(costs
  # case                                                                     release sanitizers
  reliability.test_bounded_reads.BoundedReads.test_a_gigabyte_on_one_line_is_read_in_little_memory 2 51
  reliability.test_bounded_reads.BoundedReads.test_a_signal_ends_a_long_read_at_once_with_its_exit_code 1 14
  reliability.test_concurrency.BesideTheBbs                                          15 19
  reliability.test_crash.KilledRuns                                                  11 23
  reliability.test_replaced_files.ReplacedDuringARun.test_the_area_lock_follows_the_replaced_dir_file 9 10
  reliability.test_torn_records.TwoPieceRecords.test_a_record_written_in_two_pieces_d040ms 9 10
  reliability.test_concurrency.BesideADosBbs                                          8 9
  reliability.test_replaced_files.ReplacedDuringARun.test_extended_dat_replaced_by_a_copy_and_deleted_and_restored 7 7
  reliability.test_torn_records.TwoPieceRecords.test_a_record_written_in_two_pieces_d060ms 7 9
  reliability.test_torn_records.TwoPieceRecords.test_a_record_written_in_two_pieces_d020ms 7 8
  reliability.test_concurrency.RewrittenWhileTheFileGrows.test_a_name_a_record_now_holds_is_not_added_again 7 7
  reliability.test_torn_records.TwoPieceRecords.test_a_record_written_in_two_pieces_d065ms 5 8
  reliability.test_torn_records.TwoPieceRecords.test_a_record_written_in_two_pieces_d070ms 6 6
  reliability.test_torn_records.TwoPieceRecords.test_a_record_written_in_two_pieces_d080ms 5 5
  reliability.test_torn_records.TwoPieceRecords.test_a_record_written_in_two_pieces_d120ms 5 5
  reliability.test_area_lock.TwoRunsOnOneArea.test_the_second_run_waits_for_the_first_and_adds_nothing_twice 5 5
  e2e.test_screens_terminal.SuspendInTerminal.test_an_unattended_run_with_keys_from_a_pipe_is_drawn_again_after_fg 4 5
  reliability.test_concurrency.RewrittenWhileTheFileGrows.test_a_name_no_record_holds_any_more_is_added 4 5
  reliability.test_replaced_files.ReplacedDuringARun.test_a_dir_file_deleted_and_restored 4 4
  reliability.test_replaced_files.ReplacedDuringARun.test_a_dir_file_restored_from_a_backup_older_than_the_run 4 4
  reliability.test_replaced_files.ReplacedDuringARun.test_a_dir_file_replaced_by_a_copy 4 4
  e2e.test_generation_modes.Modes.test_a_dry_run_of_the_whole_disc_reports_the_real_runs_records 2 4
  e2e.test_written_places.TheAreaLock.test_another_user_cannot_open_the_lock_a_run_holds 3 3
  reliability.test_torn_records.TwoPieceRecords.test_a_record_written_in_two_pieces_d005ms 3 4
)
while(costs)
  list(POP_FRONT costs test release sanitizers)
  if(LOFTWICK_SANITIZE)
    set(LOFTWICK_TEST_COST_${test} ${sanitizers})
  else()
    set(LOFTWICK_TEST_COST_${test} ${release})
  endif()
endwhile()
