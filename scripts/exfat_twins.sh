#!/bin/sh
# A real exFAT disk holding a team file and a backup folder under two names each (a rename's two
# writes cut apart: one directory entry set copied under a second name, on the same clusters), made
# as a loop device, mounted through exfat-fuse, and the test RealExfat.* run on it: a first start.
# Then a file is written into the backup folder through one of its names, as a door left open would
# (each name's entry then keeps its own times, and exfat-fuse shows the new file under that name
# alone), and the test runs again: a second start, which must still find both second names. Then
# more is written onto the disk: had the program freed either name, that write would take its
# clusters.
# Needs root, /dev/fuse and Debian's exfat-fuse and exfatprogs. Run from the source folder, with
# the test build in build/test.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
image=$work/stick.img
mnt=$work/mnt
mkdir "$mnt"
truncate -s 16M "$image"
mkfs.exfat -q "$image" >/dev/null 2>&1 || mkfs.exfat "$image" >/dev/null
dev=$(losetup -f --show "$image")
cleanup() {
    mountpoint -q "$mnt" && umount "$mnt"
    losetup -d "$dev"
    rm -rf "$work"
}
trap cleanup EXIT

mount.exfat-fuse "$dev" "$mnt"
mkdir -p "$mnt/program/Tigers" "$mnt/stick/Tigers"
for f in admin.dax fields.dax playercnt.dax schedule.dax teammem.dax; do : > "$mnt/program/Tigers/$f"; done
head -c 20000 /dev/urandom > "$mnt/program/Tigers/stats.dax"
echo admin > "$mnt/stick/Tigers/admin.dax"
head -c 9000 /dev/urandom > "$mnt/stick/Tigers/stats.dax"
cp "$mnt/program/Tigers/stats.dax" "$work/team-stats"
cp "$mnt/stick/Tigers/stats.dax" "$work/backup-stats"
umount "$mnt"

python3 "$here/scripts/exfat_twin.py" "$image" program/Tigers stats.dax 'stats.dax.korvane~Ab12Cd.old'
python3 "$here/scripts/exfat_twin.py" "$image" stick Tigers .Tigers.korvane-old-Aa11Bb
fsck.exfat -n "$dev" | grep -q 'already allocated' || { echo "the image holds no cross-link"; exit 1; }

mount.exfat-fuse "$dev" "$mnt"
start() {
    (cd "$here/build/test" && QT_QPA_PLATFORM=offscreen KORVANE_EXFAT="$mnt" \
        tests/test_teamdata --gtest_filter='RealExfat.*' --gtest_also_run_disabled_tests)
}
start
sleep 2  # the write lands in another second of the disk's clock
echo "written through one name" > "$mnt/stick/Tigers/notes.txt"
start
# Whatever the program freed, this takes.
head -c 8000000 /dev/urandom > "$mnt/filler" || true
sync
umount "$mnt"
mount.exfat-fuse "$dev" "$mnt"
status=0
for f in "$mnt/program/Tigers/stats.dax" "$mnt/program/Tigers/stats.dax.korvane~Ab12Cd.old"; do
    cmp -s "$work/team-stats" "$f" || { echo "changed: $f"; status=1; }
done
for f in "$mnt/stick/Tigers/stats.dax" "$mnt/stick/.Tigers.korvane-old-Aa11Bb/stats.dax"; do
    cmp -s "$work/backup-stats" "$f" || { echo "changed: $f"; status=1; }
done
[ $status -eq 0 ] && echo "both names of each still hold their bytes"
exit $status
