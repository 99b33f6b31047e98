// SPDX-License-Identifier: MIT
#include "platform/BinaryFile.h"

#include <algorithm>
#include <limits>
#include <new>
#include <variant>

#include "platform/Failure.h"
#include "platform/FileName.h"

namespace greltix {

namespace {

// What a host error means to the user, for the operations that have no
// reading of their own.
std::uint16_t failureFor(HostError error) {
  switch (error) {
    case HostError::NotFound: return failure::kFileNotFound;
    case HostError::PathNotFound: return failure::kPathNotFound;
    case HostError::SharingViolation:
    case HostError::ReadOnlyMedium: return failure::kPermissionDenied;
    case HostError::NoSpace: return failure::kDiskFull;
    case HostError::DirectoryFull:
    case HostError::TooManyFiles: return failure::kTooManyFiles;
    case HostError::IoError: return failure::kIoError;
    case HostError::NotReady: return failure::kDiskNotReady;
    case HostError::UnknownUnit: return failure::kDeviceUnavailable;
    case HostError::BadMedium: return failure::kMediaError;
    case HostError::WriteFault: return failure::kDeviceFault;
    case HostError::OutOfPaper: return failure::kOutOfPaper;
    case HostError::DeviceTimeout: return failure::kDeviceTimeout;
    case HostError::BadPosition: return failure::kBadRecordNumber;
    // These have no number of their own and share the path access error. None is listed so that
    // the switch names it outright, although callers pass a refusal that did happen.
    case HostError::None:
    case HostError::AccessDenied:
    case HostError::IsDirectory:
    case HostError::Other: break;
  }
  return failure::kPathAccessError;
}

std::uint16_t creationFailure(HostError error) {
  // Out of space while creating means there is no room for the new entry.
  if (error == HostError::NoSpace) return failure::kTooManyFiles;
  return failureFor(error);
}

// Device failures keep their own numbers; any other refusal to delete a
// file that was just matched means it is no longer there.
std::uint16_t deletionFailure(HostError error) {
  switch (error) {
    case HostError::AccessDenied:
    case HostError::IsDirectory:
    case HostError::SharingViolation:
    case HostError::ReadOnlyMedium:
    case HostError::IoError:
    case HostError::NotReady:
    case HostError::UnknownUnit:
    case HostError::BadMedium:
    case HostError::WriteFault:
    case HostError::OutOfPaper:
    case HostError::DeviceTimeout: return failureFor(error);
    default: return failure::kFileNotFound;
  }
}

// Refusals after which a more modest mode may still be granted.
bool refusesAccess(HostError error) {
  return error == HostError::AccessDenied || error == HostError::SharingViolation || error == HostError::ReadOnlyMedium;
}

// The result refers into formed, so the caller must keep the variant in a named local for as long
// as it uses the name. A variant holding a failure number raises it here and never reaches the
// std::get.
const FullName& fullNameOrFail(const std::variant<FullName, std::uint16_t>& formed, greltix::CallSite where) {
  if (const auto* code = std::get_if<std::uint16_t>(&formed)) raiseFailure(*code, where);
  return std::get<FullName>(formed);
}

}  // namespace

BinaryFile::BinaryFile(HostFiles& host, Caching caching) : host_(host), caching_(caching) {}

BinaryFile::~BinaryFile() { closeAll(); }

// slots_ holds plain pointers into records_, and adding or erasing a record can move the others.
// The whole table is therefore rebuilt after each such change; without that a number could lead to
// a stale record. The index needs no check here because openFile admits only 1 to kMaxNumber.
void BinaryFile::numberRecords() {
  slots_.fill(nullptr);
  for (Record& file : records_) slots_[static_cast<std::size_t>(file.number)] = &file;
}

void BinaryFile::failBadNumber(Where where) { raiseFailure(failure::kBadFileNumber, where); }

void BinaryFile::failBadPosition(Where where) { raiseFailure(failure::kBadRecordNumber, where); }

// A number that is not open is left alone. Erasing ends the record and its cache, so a reference
// to it held by the caller must not be used afterwards.
void BinaryFile::closeRecord(int number) {
  const auto found =
      std::find_if(records_.begin(), records_.end(), [number](const Record& r) { return r.number == number; });
  if (found == records_.end()) return;
  host_.close(found->handle);
  records_.erase(found);
  numberRecords();
}

// Tries the modes from the most to the least capable and keeps the first the host grants. If
// ReadWrite meets AccessDenied, WriteOnly meets SharingViolation and ReadOnly succeeds, the file
// opens and later writes fail with the number for AccessDenied, the first refusal.
BinaryFile::Record BinaryFile::openRecord(const HostPath& path, int number, Where where) {
  HostError firstRefusal = HostError::None;
  for (const AccessMode mode : {AccessMode::ReadWrite, AccessMode::WriteOnly, AccessMode::ReadOnly}) {
    const OpenResult opened = host_.open(path, mode);
    if (opened.error == HostError::None) {
      Record r;
      r.number = number;
      r.handle = opened.handle;
      r.path = path;
      // The cache's lender holds the host and the handle, not the record's address, since the
      // record is moved into records_ after this.
      r.cache.lendFrom([&host = host_, handle = opened.handle](std::int64_t offset, std::size_t count) {
        return host.lend(handle, offset, count);
      });
      // A handle for reading only cannot write, for the reason the first
      // refusal gave: permissions (75), a protected medium or a lock (70).
      if (mode == AccessMode::ReadOnly) r.writeRefusal = failureFor(firstRefusal);
      return r;
    }
    // An error that is not about access, such as a missing path, would not change with the mode,
    // so it ends the attempts at once. In the last mode every error is final.
    if (!refusesAccess(opened.error) || mode == AccessMode::ReadOnly) {
      raiseFailure(failureFor(opened.error), where);
    }
    if (firstRefusal == HostError::None) firstRefusal = opened.error;
  }
  raiseFailure(failure::kPathAccessError, where);  // not reached: reading only always decides
}

// Returns false only for a missing file under IfMissing::Skip. The name is judged before the
// number, so a bad name is what gets reported when both are wrong.
bool BinaryFile::openFile(ByteView name, int number, IfMissing ifMissing, Where where) {
  const auto formed = formFullName(name, host_, Wildcards::Refused);
  const FullName& full = fullNameOrFail(formed, where);
  if (number < 1 || number > kMaxNumber) raiseFailure(failure::kBadFileNumber, where);
  if (findRecord(number) != nullptr) raiseFailure(failure::kFileAlreadyOpen, where);

  const Resolution found = host_.resolve(full);
  if (found.error != HostError::None && found.error != HostError::NotFound) {
    raiseFailure(failureFor(found.error), where);
  }
  if (found.error == HostError::NotFound) {
    if (ifMissing == IfMissing::Skip) return false;
    if (const HostError created = host_.create(found.path); created != HostError::None) {
      raiseFailure(creationFailure(created), where);
    }
  }

  Record opened = openRecord(found.path, number, where);
  try {
    // Until the record is in the list closeAll does not know its handle, so a failed push_back has
    // to close it by hand.
    records_.push_back(std::move(opened));
  } catch (const std::bad_alloc&) {
    host_.close(opened.handle);
    raiseFailure(failure::kOutOfMemory, where);
  }
  numberRecords();
  return true;
}

std::int32_t BinaryFile::fileLength(int number, Where where) {
  const Record& file = record(number, where);
  const SizeResult size = host_.size(file.handle);
  if (size.error != HostError::None) raiseFailure(failureFor(size.error), where);
  // Lengths are handed out as 32-bit numbers: 2147483647 bytes is the largest that fits, and one
  // more fails rather than wrapping to a negative length.
  if (size.size > std::numeric_limits<std::int32_t>::max()) {
    raiseFailure(failure::kBadRecordNumber, where);
  }
  return static_cast<std::int32_t>(size.size);
}

// Reads at nextOffset and moves it on by what was delivered; a short read is no failure. With
// caching off the returned view lies in the record's scratch buffer, which the next read of that
// record overwrites.
ByteView BinaryFile::transferIn(Record& file, int count, Where where) {
  struct Source {
    HostFiles& host;
    std::intptr_t handle;
  } source{host_, file.handle};
  // Captures nothing, so it can serve as a plain function pointer; the host and handle reach it
  // through the context argument.
  const auto load = [](void* context, std::int64_t offset, std::span<char> into) {
    auto& from = *static_cast<Source*>(context);
    return from.host.read(from.handle, offset, into);
  };
  ByteView bytes;
  TransferResult read;
  try {
    if (caching_ == Caching::On) {
      read = file.cache.view(file.nextOffset, static_cast<std::size_t>(count), load, &source, bytes, file.scratch);
    } else {
      file.scratch.resize(static_cast<std::size_t>(count));
      read = load(&source, file.nextOffset, std::span<char>(file.scratch));
      bytes = ByteView(file.scratch).substr(0, read.count);
    }
  } catch (const std::bad_alloc&) {
    raiseFailure(failure::kStringSpace, where);
  }
  if (read.error != HostError::None) raiseFailure(failureFor(read.error), where);
  const auto delivered = static_cast<std::int64_t>(read.count);
  // Tested before the offset moves, so a refused read leaves the position where it was.
  if (file.nextOffset + delivered > kMaxNextOffset) raiseFailure(failure::kBadRecordNumber, where);
  file.nextOffset += delivered;
  // Only a read that comes up short sets this. In a 10-byte file, 4 bytes asked at offset 8
  // deliver 2 and set it; 4 asked at offset 6 deliver all and leave it clear, until a further read
  // delivers none.
  file.atEnd = delivered < count;
  return bytes;
}

ByteView BinaryFile::transferView(Record& file, int count, Where where) {
  // Counts are 16-bit: a larger one is as illegal as a negative one.
  if (count < 0 || count > kMaxCount) raiseFailure(failure::kIllegalCall, where);
  // Asking for nothing touches neither the position nor the end mark.
  if (count == 0) return {};
  return transferIn(file, count, where);
}

ByteString BinaryFile::readBytes(int number, int count, Where where) {
  const ByteView bytes = viewBytes(number, count, where);
  try {
    return ByteString(bytes);
  } catch (const std::bad_alloc&) {
    raiseFailure(failure::kStringSpace, where);
  }
}

std::int32_t BinaryFile::readInt32(int number, Where where) {
  Record& file = record(number, where);
  const ByteView bytes = transferIn(file, 4, where);
  std::uint32_t value = 0;
  // The lowest byte comes first in the file, so the loop runs from the last byte down. Bytes
  // missing at the end of the file count as zero: 01 02 alone gives 0x0201, 513.
  for (std::size_t i = bytes.size(); i-- > 0;) {
    value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  }
  return static_cast<std::int32_t>(value);
}

void BinaryFile::writeBytesAt(int number, std::int32_t position, ByteView data, Where where) {
  if (position <= 0) raiseFailure(failure::kBadRecordNumber, where);
  Record& file = record(number, where);
  // Empty data returns before the refusal is looked at, so it succeeds even on a file opened for
  // reading only, and the position stays.
  if (data.empty()) return;
  // Positions count from 1 and host offsets from 0: position 9 is offset 8.
  const std::int64_t offset = position - 1;
  if (offset + static_cast<std::int64_t>(data.size()) > kMaxNextOffset) {
    raiseFailure(failure::kBadRecordNumber, where);
  }
  if (file.writeRefusal != 0) raiseFailure(file.writeRefusal, where);

  const TransferResult written = host_.write(file.handle, offset, data);
  const bool whole = written.error == HostError::None && written.count == data.size();
  // The same file can be open under several numbers, each with its own cache, so every record of
  // that path takes the new bytes. After a partial or failed write the contents are uncertain, and
  // those caches are emptied to be read afresh.
  for (Record& same : records_) {
    if (same.path != file.path) continue;
    if (whole) {
      same.cache.written(offset, data);
    } else {
      same.cache.clear();
    }
  }
  file.nextOffset = offset + static_cast<std::int64_t>(written.count);
  file.atEnd = false;
  if (whole) return;
  // A write that stops short without an error counts as a full disk. Only this case closes the
  // file; other errors leave it open, with the position after the bytes that were written.
  if (written.error == HostError::None || written.error == HostError::NoSpace) {
    closeRecord(number);
    raiseFailure(failure::kDiskFull, where);
  }
  raiseFailure(failureFor(written.error), where);
}

void BinaryFile::closeAll() {
  for (const Record& file : records_) host_.close(file.handle);
  records_.clear();
  numberRecords();
}

// Matches are removed one at a time, each checked against the open files just before. If the third
// of five is open, the first two are already gone when the failure is raised, and the last two
// remain.
void BinaryFile::deleteFile(ByteView name, Where where) {
  const auto formed = formFullName(name, host_, Wildcards::Allowed);
  const FullName& full = fullNameOrFail(formed, where);
  const std::vector<HostPath> matches = host_.match(full);
  if (matches.empty()) raiseFailure(failure::kFileNotFound, where);
  for (const HostPath& path : matches) {
    const bool open =
        std::any_of(records_.begin(), records_.end(), [&path](const Record& r) { return r.path == path; });
    if (open) raiseFailure(failure::kFileAlreadyOpen, where);
    if (const HostError removed = host_.remove(path); removed != HostError::None) {
      raiseFailure(deletionFailure(removed), where);
    }
  }
}

}  // namespace greltix
