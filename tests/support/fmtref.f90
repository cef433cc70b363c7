! Reference writer for the formatter's tests: writes values with gfortran's own
! formatted output.  Reads cases from standard input until its end.  A case is
! a line "R n" or "I n" (reals or 64-bit integers), a line holding the format,
! then n lines of 16 hex digits, the bit patterns of the values (so every
! value arrives exactly).  After the record of each case a line "@@" follows.
program fmtref
  implicit none
  character(len=1) :: kind
  character(len=1000) :: layout
  integer :: n, i, ios
  integer(8), allocatable :: bits(:)
  real(8), allocatable :: vals(:)
  do
    read (*, *, iostat=ios) kind, n
    if (ios /= 0) exit
    read (*, '(A)') layout
    allocate (bits(n), vals(n))
    do i = 1, n
      read (*, '(Z16)') bits(i)
    end do
    if (kind == 'R') then
      vals = transfer(bits, vals)
      write (*, layout) (vals(i), i = 1, n)
    else
      write (*, layout) (bits(i), i = 1, n)
    end if
    write (*, '(A)') '@@'
    deallocate (bits, vals)
  end do
end program fmtref
