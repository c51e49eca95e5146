#!/usr/bin/env bash
# A firmware made into Intel HEX by objcopy, packed and flashed through servotune-cli, lands in
# the virtual servo's flash at its address with 0xFF everywhere else; a refused package, input or
# backup leaves the flash as it was, with exit status 1, and a usage error exits 2.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

blank() { head -c "$1" /dev/zero | tr '\0' '\377'; }
expect_status() {
  local want=$1
  shift
  local got=0
  "$@" >out.txt 2>&1 </dev/null || got=$?
  if [ "$got" -ne "$want" ]; then
    echo "exit $got instead of $want: $*" >&2
    cat out.txt >&2
    exit 1
  fi
}

seq 1 900 >firmware.bin
objcopy -I binary -O ihex --change-addresses 0x2000 firmware.bin firmware.hex
size=$(stat -c %s firmware.bin)
{ blank 8192; cat firmware.bin; blank $((65536 - 8192 - size)); } >expected.bin

expect_status 0 "$cli" pack firmware.hex --boot-id A50F --model ST-3015 -o firmware.sfw
expect_status 0 "$cli" --simulate type3 --sim-state servo flash firmware.sfw --yes
grep -q "Success Update!" out.txt
cmp expected.bin servo/flash.bin

expect_status 0 "$cli" pack firmware.hex --boot-id A50F --model ST-4020 -o other.sfw
expect_status 1 "$cli" --simulate type3 --sim-state servo flash other.sfw --yes
grep -q "Error 1031:Firmware is incorrect." out.txt
cmp expected.bin servo/flash.bin

# --backup saves the servo's parameters and service image before the boot loader hears a word;
# a backup that cannot be written refuses the update.
expect_status 1 "$cli" --simulate type3 --sim-state servo flash other.sfw --yes --backup no/b.svo
grep -q "Cannot back up the servo" out.txt
if grep -q "Boot Version" out.txt; then
  echo "the boot loader was entered although the backup failed" >&2
  exit 1
fi
expect_status 0 "$cli" --simulate type3 --sim-state servo flash firmware.sfw --yes --backup b.svo
grep -q "Success Update!" out.txt
cmp b.svo servo/params.bin
test "$(stat -c %s b.svc)" -eq 512
expect_status 2 "$cli" --simulate type3 flash firmware.sfw --backup b.svc

# An output that is also an input, under its own name, a hard link or the backup's image name, is
# a usage error before the servo hears a word; every input stays as it was.
cp firmware.sfw fw.svc
ln firmware.sfw hard.sfw
cp b.svo profile.svo
cp firmware.hex keep.hex
for clash in "flash firmware.sfw --yes --backup firmware.sfw" \
  "flash firmware.sfw --yes --backup hard.sfw" \
  "flash fw.svc --yes --backup fw.svo" \
  "produce profile.svo --family type3 --log profile.svo" \
  "pack firmware.hex --boot-id A50F --model ST-3015 -o firmware.hex"; do
  # shellcheck disable=SC2086
  expect_status 2 "$cli" --simulate type3 --sim-state servo $clash
  grep -q "which it would overwrite" out.txt
  if grep -q "Adapter plug-in!" out.txt; then
    echo "the adapter was used although the command line was refused: $clash" >&2
    exit 1
  fi
done
cmp fw.svc firmware.sfw
cmp hard.sfw firmware.sfw
cmp b.svo profile.svo
cmp keep.hex firmware.hex

sed '3s/^:10\(.*\)\(..\)\r$/:10\1FF\r/' firmware.hex >damaged.hex
expect_status 1 "$cli" pack damaged.hex --boot-id A50F --model ST-3015 -o damaged.sfw
grep -q "line 3: checksum error" out.txt
expect_status 2 "$cli" pack firmware.hex --boot-id A5 --model ST-3015 -o firmware.sfw
