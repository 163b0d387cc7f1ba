// Core services and card content.
