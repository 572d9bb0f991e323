#pragma once
// How the Firebase clients report the end of an asynchronous operation. Every completion callback of
// the Firebase clients runs on the main thread, never inside the call that started the operation, so
// a continuation needs no scheduling of its own.

#include <optional>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>

namespace vowline::services::firebase {

enum class TaskStatus { Completed, Faulted, Cancelled };
BOOST_DESCRIBE_ENUM(TaskStatus, Completed, Faulted, Cancelled)

// One failure of a faulted operation. Errors the Firebase clients raise themselves carry the client's
// error code (for the messaging client a MessagingError); an error may wrap further errors.
struct TaskError {
  std::string message;
  std::optional<int> errorCode;
  std::vector<TaskError> inner;
};

struct TaskResult {
  TaskStatus status = TaskStatus::Completed;
  std::vector<TaskError> errors;  // Faulted only

  bool IsCompleted() const { return status == TaskStatus::Completed; }
  bool IsFaulted() const { return status == TaskStatus::Faulted; }
  bool IsCancelled() const { return status == TaskStatus::Cancelled; }
};

}  // namespace vowline::services::firebase
